// The command line on Windows: the wide command line, standard output in binary mode, and
// UTF-8 text written to a console as UTF-16.
#include "platform/commandline.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <streambuf>

namespace plat {
namespace {

// The bytes at the end of `s` that begin a UTF-8 character whose last bytes are still to come.
size_t CutCharacterLength(const unsigned char* s, size_t n) {
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const unsigned char c = s[n - back];
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// A stream buffer that writes UTF-8 to a console as UTF-16.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : m_console(console) {
    setp(m_bytes, m_bytes + sizeof m_bytes);
  }
  // Writes what is left, a cut character included (as U+FFFD).
  void Finish() { Write(true); }

 protected:
  int overflow(int c) override {
    if (!Write(false)) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Write(false) ? 0 : -1; }

 private:
  // Writes the buffered text up to a character cut at its end, which stays for the next write
  // unless `all`.
  bool Write(bool all) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pbase());
    const size_t n = static_cast<size_t>(pptr() - pbase());
    const size_t keep = all ? 0 : CutCharacterLength(bytes, n);
    std::u16string text(n - keep, u'\0');
    const int units = n == keep
                          ? 0
                          : ::MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes),
                                                  static_cast<int>(n - keep),
                                                  reinterpret_cast<wchar_t*>(text.data()),
                                                  static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(units));
    bool ok = true;
    for (size_t at = 0; ok && at < text.size();) {
      DWORD written = 0;
      ok = ::WriteConsoleW(m_console, text.data() + at, static_cast<DWORD>(text.size() - at),
                           &written, nullptr) &&
           written > 0;
      at += written;
    }
    std::memmove(m_bytes, m_bytes + n - keep, keep);
    setp(m_bytes, m_bytes + sizeof m_bytes);
    pbump(static_cast<int>(keep));
    return ok;
  }

  HANDLE m_console;
  char m_bytes[4096];
};

// A console's handle, or null when `stream` is not a console.
HANDLE ConsoleOf(DWORD stream) {
  const HANDLE handle = ::GetStdHandle(stream);
  DWORD mode = 0;
  return handle && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle
                                                                                     : nullptr;
}

// One standard stream put on a console buffer while it lives.
class ConsoleStream {
 public:
  ConsoleStream(std::ostream& stream, HANDLE console)
      : m_stream(stream), m_buffer(console), m_saved(stream.rdbuf(&m_buffer)) {}
  ~ConsoleStream() {
    m_stream.flush();
    m_buffer.Finish();
    m_stream.rdbuf(m_saved);
  }
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

 private:
  std::ostream& m_stream;
  ConsoleBuffer m_buffer;
  std::streambuf* m_saved;
};

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i)
    arguments.push_back(ArgumentToUtf8(
        std::u16string(reinterpret_cast<const char16_t*>(wide[i]), std::wcslen(wide[i]))));
  ::LocalFree(wide);
  return arguments;
}

void BinaryStandardOutput() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

struct Utf8Console::Streams {
  std::unique_ptr<ConsoleStream> out, err;
};

Utf8Console::Utf8Console() : m_streams(std::make_unique<Streams>()) {
  if (const HANDLE console = ConsoleOf(STD_OUTPUT_HANDLE))
    m_streams->out = std::make_unique<ConsoleStream>(std::cout, console);
  if (const HANDLE console = ConsoleOf(STD_ERROR_HANDLE))
    m_streams->err = std::make_unique<ConsoleStream>(std::cerr, console);
}

Utf8Console::~Utf8Console() = default;

}  // namespace plat
