// The tool's exit codes, the one way it says that something failed, and the readers of its
// command-line words.
#pragma once
#include <string>

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;  // a refused change, or a file that is invalid
constexpr int kExitUsage = 2;    // bad command line, or a file that cannot be read or written

// "keyforge: FILE: message" on standard error; returns `code`. The file name and the message
// are shown through Printable.
int Fail(int code, const std::string& file, const std::string& message);

// True when `a` is `b` but for the case of ASCII letters.
bool SameWord(const std::string& a, const char* b);
// A decimal number of digits only (no sign, no blanks, at most ten digits), at most `high`.
bool ParseUnsigned(const std::string& text, long long high, long long& value);
// A whole number from `low` to `high` as strtol reads it (blanks and a sign may come first).
bool ParseInt(const std::string& text, int low, int high, int& value);
// on, 1, true, yes / off, 0, false, no, in any case.
bool ParseOnOff(const std::string& text, bool& value);
// A scheme number, 0 to CKeyConfig::kSchemes - 1, as ParseUnsigned reads it.
bool ParseScheme(const std::string& text, int& scheme);

// "bad value for OPTION: "TEXT"", the words of an option's value that cannot be taken; TEXT as
// given: Fail escapes the whole message once.
std::string BadValue(const std::string& option, const std::string& text);

// Walks the arguments of a command after FILE, in order. "--scheme N" is taken on the way, the
// one reading of that option for every command, and "-o OUT" too for a command that writes a
// file; Next gives every other argument to the command.
class ArgumentWalk {
 public:
  // `output` (when given) receives OUT of "-o OUT".
  ArgumentWalk(int argc, char** argv, std::string* output = nullptr);
  // The next argument for the command; false at the end, or at a --scheme whose value names
  // no scheme: that is refused ("bad value for --scheme: "N"", said as Fail says it) and
  // `code` becomes kExitUsage.
  bool Next(std::string& arg);
  // The argument after the one Next gave, as the value of an option of the command's own
  // ("--stamp N"); false when there is none.
  bool Value(std::string& value);
  // The walk of a command that takes no argument of its own: kExitDone at the end; else
  // kExitUsage, for a bad scheme or with "USAGE: bad argument ARG" for the first other one.
  int OptionsOnly(const std::string& usage);

  int scheme = -1;  // N of the last "--scheme N", -1 without one
  int code = kExitDone;

 private:
  int argc_;
  char** argv_;
  std::string* output_;
  int at_ = 0;
};
