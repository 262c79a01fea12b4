// dialog: the settings dialog on a key configuration file, run the way the host runs it.
#pragma once
#include <iosfwd>
#include <string>

// The module (at modulePath) loaded through its export, LoadUserConfig on the file, then
// ShowSettingDialog with the current time as save stamp: OK saves the file. Exit codes: 0 saved,
// 1 cancelled, 2 the module did not load or the file could not be written.
int ShowDialogInProcess(const std::string& path, const std::string& modulePath, std::ostream& out);

// Where the dialog can be shown (Windows): ShowDialogInProcess. Elsewhere: the Windows build of
// this tool under wine64 (tools/keyforge-dialog-wine.sh), which shows it on the display.
int DialogCommand(const std::string& path, const std::string& modulePath, std::ostream& out);
