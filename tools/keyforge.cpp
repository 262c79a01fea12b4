// keyforge: the command-line tool for the people who look after users' key configuration files.
#include <iostream>
#include <string>
#include <vector>

#include "KeyforgeArgs.h"
#include "KeyforgeCommands.h"
#include "KeyforgeDialog.h"
#include "KeyforgeOutput.h"
#include "KeyforgeVersion.h"
#include "keys/KeyText.h"
#include "platform/commandline.h"
#include "platform/module.h"

namespace {

// A raw string, so line breaks and the backslash in the path are printed as they stand, and a
// closing parenthesis followed directly by a double quote would end it early. A new command has to
// be added here, in RunCommand and in its short usage line.
constexpr char kHelp[] = R"(keyforge - inspect and edit KeyforgeHelper key configuration files

Usage:
  keyforge show FILE             the whole configuration: switch, current scheme, save stamp, and
                                 for each scheme every key, the options, the keypad preset, the
                                 toggle hotkeys, the quick-chat key set and the messages
  keyforge json FILE             the same as JSON (key values as numbers, with their text)
  keyforge check FILE            whether the file loads; if not, the fault that makes the module
                                 reset it to the defaults (element, line, column); if it does,
                                 the keys that loading refuses and stores as no key, and the
                                 values that load as something else than the file states
  keyforge table FILE [--raw]    the 1150-byte runtime key table that the module's GetKeyTable
                                 gives after LoadUserConfig, field by field; --raw writes the
                                 bytes to standard output
  keyforge set FILE [--scheme N] [--stamp N] SETTING VALUE...
                                 change one setting of a scheme (default: the current one) with
                                 the conflict rules of the settings dialog, and save the file the
                                 way the module does (the old file stays whole if writing fails;
                                 the save stamp stays unless --stamp gives one); the saved file
                                 is loaded again and must give back what was set
  keyforge export FILE --scheme N [-o OUT.json]
                                 one scheme as JSON (the format is in the README): keys as
                                 written in the settings, options, preset, toggles, messages
  keyforge import FILE --scheme N IN.json [--partial]
                                 put a scheme's JSON into scheme N: every key through the
                                 settings dialog's conflict rules; a refused value is reported
                                 with its reason and the file is left as it is, unless
                                 --partial takes the values that can be taken (exit 1 then too)
  keyforge copy FILE FROM TO     scheme FROM over scheme TO (0, 1 or 2), as export + import
  keyforge map FILE [--scheme N] [-o OUT.svg|OUT.png]
                                 a keyboard picture of a scheme (default: the current one):
                                 every bound key labelled with what it does and its modifiers,
                                 the keys of the active keypad preset and quick-chat key set
                                 marked, keys the file holds twice flagged, the mouse's wheel
                                 and middle button; SVG on standard output without -o
  keyforge xml FILE              a platform configuration file (lang\VelaConfig.xml): the
                                 encoding detected, the load and parse events, the elements, and
                                 the records the platform configuration list keeps
  keyforge lookup FILE TYPE SYMBOL LANGID MODULE
                                 the value the module's lookup finds in that file
  keyforge dialog FILE           the settings dialog on FILE, as the host shows it; OK saves the
                                 file (exit 0), Cancel leaves it (exit 1). On Windows it opens
                                 here; elsewhere the Windows build of the tool
                                 (build/win-x86_64/keyforge.exe) runs it under wine64 on this
                                 display
  keyforge --help
  keyforge --version             the version, and the commit the tool was built from

Settings of set:
  hero SLOT KEY          hero skill key, SLOT 0-5
  item SLOT KEY          item key; SLOT is the slot's keypad key: 7 8 4 5 1 2
  mouse SLOT KEY         wheelup, middle or wheeldown (or 0-2)
  remap SLOT SRC DEST    free remap, SLOT 0-4
  combo A B C D          combination key; D is the key that triggers it
  toggle NAME KEY        ShowFBlood ShowEBlood HotkeyContrl WinLockMouse QuickChatKey
  option NAME on|off     DisableLWin LockMouse ShowFBlood ShowEBlood ViewNoDrag StartJSQ
  preset none|0|1|2      keypad combination preset (0: Alt+Q W E R D F, 1: Alt+Q W A S Z X,
                         2: Alt+1..6)
  chatkeys 0|1           quick-chat keys: 0 = Alt+1..Alt+8, 1 = Alt+F1..Alt+F8
  chat SLOT TEXT         quick-chat message, SLOT 0-7, at most 42 bytes of UTF-8 are kept
  enable on|off          the master switch
  current 0|1|2          the current scheme

Keys are written as people write them, in any case: "Ctrl+Alt+Q", "Alt+F3", "Num7", "F3",
"Shift", "Space", "PgUp", or as the settings show them ("CTRL + Alt + Q"); "none" clears a slot.
A key that the scheme already uses (a mouse key included), or that belongs to the active keypad
preset or quick-chat key set, is refused with the reason and the file is left untouched.

The show, json, check, set, export, import and copy commands use the configuration code of the module directly; table
loads the module (KeyforgeHelper) through its export GetKeyforgeHelperPtr, as the host does.
Options: --module PATH names the module library (default: beside this program, then, outside a
release, the build).

Exit codes: 0 done; 1 refused, or the file is invalid (does not load, refused keys in check);
2 usage error, or a file that cannot be read or written.
)";

// The module beside this program, else the one the build made (not in a release).
std::string DefaultModulePath() {
  // The folder is joined to the file name without a separator in between, so FolderOf has to
  // return it with one at the end.
  const std::string beside =
      WideToUtf8(plat::FolderOf(plat::GetModulePath(nullptr))) + "KeyforgeHelper" KF_MODULE_SUFFIX;
#ifdef KF_MODULE_PATH
  // Loads the library as a trial, and falls back to KF_MODULE_PATH if that fails. A file that is
  // there but cannot be loaded therefore counts as missing too.
  if (!plat::LoadLibraryW(Utf8ToWide(beside).c_str())) return KF_MODULE_PATH;
#endif
  // Without KF_MODULE_PATH this path is returned untested, so a missing module shows up only in
  // the command that uses it.
  return beside;
}

}  // namespace

// The command the arguments name; its exit code.
static int RunCommand(int argc, char** argv) {
  // The arguments as UTF-8 (on Windows not argv, which holds the system code page); the
  // commands take them as C strings.
  std::vector<std::string> arguments = plat::CommandLineArguments(argc, argv);
  // Holds pointers into the strings of arguments, so that vector must not grow, and must stay
  // alive, for as long as a command uses them.
  std::vector<char*> args;
  std::string modulePath;
  bool raw = false;
  // Starts behind the program name. The options are taken out wherever they stand, so "show FILE
  // --module M" and "--module M show FILE" both leave show and FILE in args.
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // Takes effect wherever it stands on the line, before any file is opened and whatever the
    // other arguments are.
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return kExitDone;
    }
    if (arg == "--version") {
      std::cout << VersionText() << "\n";
      return kExitDone;
    }
    // The value is consumed together with the option, and the last --module wins. As the final
    // argument it has no value, and it is then passed on like an ordinary argument.
    if (arg == "--module" && i + 1 < arguments.size()) {
      modulePath = arguments[++i];
    } else if (arg == "--raw") {
      // Only noted here, since the command may not have been read yet; whether it fits is decided
      // further down.
      raw = true;
    } else {
      // Goes through arguments[i] because arg is const, and the commands take char* and not const
      // char*.
      args.push_back(arguments[i].data());
    }
  }
  // Guarantees that args[0] and args[1] exist for the lines below; every command needs at least a
  // file.
  if (args.size() < 2) {
    std::cerr
        << "usage: keyforge show|json|check|table|set|export|import|copy|map|xml|lookup|dialog "
           "FILE ... (keyforge --help)\n";
    return kExitUsage;
  }
  const std::string command = args[0];
  const std::string path = args[1];
  std::u16string widePath;
  // Done once for all commands: a path that ExactWide does not accept ends here as a usage error,
  // with the reason from NameFault.
  if (!ExactWide(path, widePath)) return Fail(kExitUsage, path, NameFault(path));
  // The raw key table goes out byte for byte.
  if (raw) plat::BinaryStandardOutput();
  // table, dialog, xml and lookup are handled before the ConfigFile is made, because they take the
  // path itself. DefaultModulePath is called only when the module is needed and --module gave no
  // path, since it may load a library just to try it.
  if (command == "table")
    return args.size() == 2
               ? TableCommand(path, modulePath.empty() ? DefaultModulePath() : modulePath, raw,
                              std::cout)
               : Fail(kExitUsage, "", "table takes one file");
  if (command == "dialog")
    return args.size() == 2
               ? DialogCommand(path, modulePath.empty() ? DefaultModulePath() : modulePath,
                               std::cout)
               : Fail(kExitUsage, "", "dialog takes one file");
  // From here on --raw is reported as a usage error instead of being dropped silently. The test
  // has to stay behind table, the command that uses the flag.
  if (raw) return Fail(kExitUsage, "", "--raw belongs to table");
  if (command == "xml")
    return args.size() == 2 ? XmlCommand(path, std::cout)
                            : Fail(kExitUsage, "", "xml takes one file");
  // Passes on everything behind the command name: "lookup F T S 1033 2" makes six entries in args,
  // and LookupCommand gets five, starting with F.
  if (command == "lookup")
    return LookupCommand(static_cast<int>(args.size()) - 1, args.data() + 1, std::cout);
  // Shared by all the commands below, which get the file as this object and not as a path.
  ConfigFile file(path);
  // Command and file are taken off: "set F hero 0 Q" gives a count of 3. The count cannot be
  // negative, as args has at least two entries here.
  const int restCount = static_cast<int>(args.size()) - 2;
  // With a count of 0 this points just past the last entry and must not be read.
  char** rest = args.data() + 2;
  if (command == "set") return SetCommand(file, restCount, rest, std::cout);
  if (command == "export") return ExportCommand(file, restCount, rest, std::cout);
  if (command == "import") return ImportCommand(file, restCount, rest, std::cout);
  if (command == "copy") return CopyCommand(file, restCount, rest, std::cout);
  if (command == "map") return MapCommand(file, restCount, rest, std::cout);
  // The commands above receive the remaining arguments themselves; those below take nothing but
  // the file, so one test serves all three.
  if (args.size() != 2) return Fail(kExitUsage, "", command + " takes one file");
  if (command == "show") return ShowCommand(file, std::cout);
  if (command == "json") return JsonCommand(file, std::cout);
  if (command == "check") return CheckCommand(file, std::cout);
  // Reached when no name matched, so a new command has to be placed above this line.
  return Fail(kExitUsage, "", "unknown command \"" + command + "\" (keyforge --help)");
}

int main(int argc, char** argv) {
  // Needs a name, because an unnamed object would be destroyed at the end of the statement. Being
  // made before output, it is also destroyed after it.
  const plat::Utf8Console console;
  // Whatever a command writes must reach standard output.
  CheckedStandardOutput output;
  // As the argument, RunCommand is finished before Finish starts. The exit code of the process is
  // what Finish returns, so every path through a command should return its code and not call exit.
  return output.Finish(RunCommand(argc, argv));
}
