// What a command-line program gets from its system: its arguments as UTF-8 whatever the system
// code page, a console that shows UTF-8 text as the characters it spells, and binary output.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The program's arguments, its name first, as UTF-8. Windows: the wide command line, split by
// CommandLineToArgvW (argv there is in the system code page, where a character the code page
// lacks has become '?'); elsewhere argv as it is.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// One UTF-16 argument as UTF-8. A lone surrogate (a Windows file name may hold one) becomes
// its own three-byte form, which no UTF-8 check accepts: such an argument is refused later
// instead of standing, replaced, for another name.
std::string ArgumentToUtf8(const std::u16string& argument);

// Standard output for binary data from here on: on Windows it starts in text mode, where each
// 0x0A byte written becomes 0x0D 0x0A. Elsewhere output is bytes already.
void BinaryStandardOutput();

// While it lives, std::cout and std::cerr show UTF-8 text on a console as the characters it
// spells. Windows: where one of them is a console, its text goes to the console as UTF-16
// (WriteConsoleW), so neither the console's code page nor the C runtime's conversions touch it
// and the console's settings stay as they are; a character cut between two writes is put
// together first. Output into a pipe or a file is never touched: it holds the bytes as written.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  struct Streams;
  std::unique_ptr<Streams> m_streams;
};

}  // namespace plat
