// Pieces of the keyforge tool shared by its commands.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "config/KeyConfig.h"
#include "config/KeyConfigFields.h"
#include "config/KeyConfigFile.h"
#include "platform/module.h"

// Exit codes.
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;  // a refused change, or a file that is invalid
constexpr int kExitUsage = 2;    // bad command line, or a file that cannot be read or written

// A key configuration file as the tool reads it: the same conversion of its path and the same
// load as the module's.
struct ConfigFile {
  std::string path;                    // as given on the command line (UTF-8)
  char name[kMaxConfigFileName] = {};  // the narrow name the configuration code opens
  bool nameOk = false;
  CKeyConfig config;
  KeyFileReport report;
  bool loaded = false;

  explicit ConfigFile(const std::string& utf8Path);
  // Loads the file (again): the constructor does this once.
  void Load();
};

// Why the path given could not be handed to the configuration code.
std::string NameFault(const std::string& utf8Path);

// "Q", "CTRL + Alt + Q", "-" for no key, "CTRL + (code 0x7C)" for a key without a name.
std::string KeyLabel(uint32_t key);
// Texts of the settings dialog, from the resource library in the lang folder beside this tool
// (as the module finds it): the check box label of row `option` of kOptionFields, and the name
// of scheme 0 to 2. Empty when the library is not there.
std::string OptionLabel(size_t option);
std::string SchemeName(int scheme);
// That resource library, loaded once; null when the tool has no lang folder beside it.
plat::ModuleHandle DialogResources();

// "keyforge: FILE: message" on standard error; returns `code`. The file name is shown through
// Printable.
int Fail(int code, const std::string& file, const std::string& message);
// kExitDone for a file that loaded; else the exit code of why not, said as Fail says it.
int NeedLoaded(const ConfigFile& file);

// `text` safe for a terminal: control characters (C0, DEL, C1) and bytes that are not UTF-8 are
// written as \xNN (C1 characters as \u0080 to \u009F), a backslash as \\; the rest is kept.
std::string Printable(const std::string& text);

// The length of the UTF-8 character at `at` (1 to 4), or 0 when the bytes there are not one:
// cut, overlong, a surrogate or above U+10FFFF.
size_t Utf8CharLength(const std::string& text, size_t at);

// A command-line argument as UTF-16, exactly: false when it is not valid UTF-8, which no
// UTF-16 name could spell (its bytes would be replaced and could name another file).
bool ExactWide(const std::string& utf8, std::u16string& wide);

// The whole contents of the file named `utf8Name` read into `bytes`, or `bytes` written as its
// new contents. The file is opened by its UTF-16 name, the only spelling that reaches every
// name on Windows. Empty on success; else why not.
std::string ReadNamedFile(const std::string& utf8Name, std::string& bytes);
std::string WriteNamedFile(const std::string& utf8Name, const std::string& bytes);

// The commands. Each returns its exit code.
int ShowCommand(const ConfigFile& file, std::ostream& out);
int JsonCommand(const ConfigFile& file, std::ostream& out);
int CheckCommand(const ConfigFile& file, std::ostream& out);
int SetCommand(ConfigFile& file, int argc, char** argv, std::ostream& out);
// One scheme as JSON, a scheme taken from JSON, one scheme copied over another (argv: the
// arguments after FILE).
int ExportCommand(const ConfigFile& file, int argc, char** argv, std::ostream& out);
int ImportCommand(ConfigFile& file, int argc, char** argv, std::ostream& out);
int CopyCommand(ConfigFile& file, int argc, char** argv, std::ostream& out);
int TableCommand(const std::string& path, const std::string& modulePath, bool raw,
                 std::ostream& out);
// The platform configuration file (lang\VelaConfig.xml): how it reads, and a lookup.
int XmlCommand(const std::string& path, std::ostream& out);
int LookupCommand(int argc, char** argv, std::ostream& out);
// Why loading the module gave no interface object (a missing resource library, ...).
std::string ExplainModuleFailure(const std::string& modulePath);
