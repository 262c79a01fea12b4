/*
 * Walks argv once, taking out --scheme and -o with their values and handing the other arguments to
 * the caller. Next and Value advance the same position, so Value must come right after the Next
 * that returned its option. Next returns false at the end and also on a bad scheme; code tells the
 * two apart.
 */
#include "KeyforgeArgs.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "KeyforgeEscape.h"
#include "config/KeyConfig.h"

int Fail(int code, const std::string& file, const std::string& message) {
  std::cerr << "keyforge: " << (file.empty() ? "" : Printable(file) + ": ") << Printable(message)
            << "\n";
  return code;
}

bool SameWord(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool ParseUnsigned(const std::string& text, long long high, long long& value) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // At most 10 digits get here, so stoll cannot overflow. The number is stored even when refused:
  // "12" with high 9 leaves 12 in value.
  value = std::stoll(text);
  return value <= high;
}

bool ParseInt(const std::string& text, int low, int high, int& value) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test, since strtol then leaves *end at the terminator, as after a
  // good number. "12x" fails at the x.
  if (text.empty() || *end || n < low || n > high) return false;
  value = static_cast<int>(n);
  return true;
}

bool ParseOnOff(const std::string& text, bool& value) {
  for (const char* on : {"on", "1", "true", "yes"})
    if (SameWord(text, on)) return value = true;
  for (const char* off : {"off", "0", "false", "no"})
    if (SameWord(text, off)) {
      value = false;
      return true;
    }
  return false;
}

bool ParseScheme(const std::string& text, int& scheme) {
  long long n = 0;
  if (!ParseUnsigned(text, CKeyConfig::kSchemes - 1, n)) return false;
  scheme = static_cast<int>(n);
  return true;
}

std::string BadValue(const std::string& option, const std::string& text) {
  return "bad value for " + option + ": \"" + text + "\"";
}

ArgumentWalk::ArgumentWalk(int argc, char** argv, std::string* output)
    : argc_(argc), argv_(argv), output_(output) {}

bool ArgumentWalk::Next(std::string& arg) {
  while (at_ < argc_) {
    arg = argv_[at_++];
    // An option in last place has no value and goes back to the caller like any other argument.
    const bool hasValue = at_ < argc_;
    if (arg == "--scheme" && hasValue) {
      if (!ParseScheme(argv_[at_], scheme)) {
        code = Fail(kExitUsage, "", BadValue(arg, argv_[at_]));
        return false;
      }
      ++at_;
    } else if (arg == "-o" && hasValue && output_) {
      *output_ = argv_[at_++];
    } else {
      return true;
    }
  }
  return false;
}

int ArgumentWalk::OptionsOnly(const std::string& usage) {
  std::string arg;
  if (Next(arg)) return Fail(kExitUsage, "", usage + ": bad argument " + arg);
  return code;
}

// Takes the next argument as it stands, even "--scheme".
bool ArgumentWalk::Value(std::string& value) {
  if (at_ >= argc_) return false;
  value = argv_[at_++];
  return true;
}
