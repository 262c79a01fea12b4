// The command line on POSIX systems: argv is already the bytes of the names typed, and a
// terminal takes UTF-8 as it is.
#include "platform/commandline.h"

namespace plat {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void BinaryStandardOutput() {}

struct Utf8Console::Streams {};

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace plat
