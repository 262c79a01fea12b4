// Pieces of the keyforge tool shared by its commands.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <streambuf>
#include <string>

#include "config/KeyConfig.h"
#include "config/KeyConfigFields.h"
#include "config/KeyConfigFile.h"
#include "platform/module.h"
#include "platform/widefile.h"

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
// A key as set and import take it, from the key parser: false with the reason (`why`) for a
// text that names no key or a value the file cannot hold (Shift as a modifier); a value that
// names no key (a virtual-key byte of 0xFF) becomes KEY_NONE. SettableKey checks a value that is
// already read; `text` is how it was written.
bool ReadKey(const std::string& text, KeyValue& key, std::string& why);
bool SettableKey(const std::string& text, KeyValue& key, std::string& why);

// Texts of the settings dialog, from the resource library in the lang folder beside this tool
// (as the module finds it): the check box label of row `option` of kOptionFields, and the name
// of scheme 0 to 2. Empty when the library is not there.
std::string OptionLabel(size_t option);
std::string SchemeName(int scheme);
// That resource library, loaded once; null when the tool has no lang folder beside it.
plat::ModuleHandle DialogResources();

// "keyforge: FILE: message" on standard error; returns `code`. The file name and the message
// are shown through Printable.
int Fail(int code, const std::string& file, const std::string& message);
// kExitDone for a file that loaded; else the exit code of why not, said as Fail says it.
int NeedLoaded(const ConfigFile& file);

// `text` safe for a terminal: control characters (C0, DEL, C1) and bytes that are not UTF-8 are
// written as \xNN (C1 characters as \u0080 to \u009F, U+FFFE and U+FFFF as \uFFFE and \uFFFF),
// a backslash as \\; the rest is kept. Every text from a file, a JSON or a path that reaches
// the terminal or standard error goes through it.
std::string Printable(const std::string& text);

// The length of the UTF-8 character at `at` (1 to 4), or 0 when the bytes there are not one:
// cut, overlong, a surrogate or above U+10FFFF (the platform's decoder decides).
size_t Utf8CharLength(const std::string& text, size_t at);
// True when the character at `at` is U+FFFE or U+FFFF: no character, and no XML text may
// hold them.
bool IsFFFEOrFFFF(const std::string& text, size_t at);
// True when all of `text` is UTF-8 by that rule.
bool IsUtf8(const std::string& text);

// A command-line argument as UTF-16, exactly: false when it is not valid UTF-8, which no
// UTF-16 name could spell (its bytes would be replaced and could name another file).
bool ExactWide(const std::string& utf8, std::u16string& wide);

// The one way in for the files the tool reads besides the key file's load: the bytes of the
// file named `utf8Name` (opened by its UTF-16 name, without waiting: a regular file, or a pipe
// where `source` allows it), at most `limit` of them (a larger regular file is refused before
// anything is read). Empty on success; else why not, in the words of the key file's faults.
std::string ReadInputFile(const std::string& utf8Name, size_t limit, plat::ReadSource source,
                          std::string& bytes);

// The one way out for the files the tool writes (-o): `bytes` become the whole contents of
// `utf8Name` through the module's safe save (a temporary file beside it, put in place only
// when complete; on a failure the old file stays as it was). Refused when the name is the key
// file `source` itself, after links or through a hard link. kExitDone, or kExitUsage said as
// Fail says it.
int WriteOutputFile(const ConfigFile& source, const std::string& utf8Name,
                    const std::string& bytes);
// Why the last safe save failed, in words.
std::string WriteFailureText();
// While it lives, everything written to std::cout passes through it, and the cause of the
// first write that fails is kept.
class CheckedStandardOutput : public std::streambuf {
 public:
  CheckedStandardOutput();
  ~CheckedStandardOutput() override;
  CheckedStandardOutput(const CheckedStandardOutput&) = delete;
  CheckedStandardOutput& operator=(const CheckedStandardOutput&) = delete;
  // Flushes standard output: `code`, or kExitUsage said as Fail says it (with the cause) when
  // anything written to it was lost (a full disk, a closed pipe).
  int Finish(int code);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int sync() override;

 private:
  void Note();
  std::streambuf* inner_;
  bool failed_ = false;
  int error_ = 0;
};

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
