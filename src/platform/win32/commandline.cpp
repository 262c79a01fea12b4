// The command line on Windows: the wide command line, and the console's output code page.
#include "platform/commandline.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

namespace plat {
namespace {

// The output code page to give back; 0 while the console's own is in place.
UINT g_savedOutputCodePage = 0;

void RestoreOutputCodePage() {
  if (g_savedOutputCodePage == 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  ::SetConsoleOutputCP(g_savedOutputCodePage);
  g_savedOutputCodePage = 0;
}

// Ctrl+C, Ctrl+Break or a closed console end the program without running destructors.
BOOL WINAPI RestoreOnEnd(DWORD) {
  RestoreOutputCodePage();
  return FALSE;  // the default handling then ends the program
}

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(stream), &mode) != 0;
}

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

Utf8Console::Utf8Console() {
  if (!IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) return;
  const UINT current = ::GetConsoleOutputCP();
  if (current == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) return;
  g_savedOutputCodePage = current;
  ::SetConsoleCtrlHandler(RestoreOnEnd, TRUE);
}

Utf8Console::~Utf8Console() {
  if (g_savedOutputCodePage == 0) return;
  RestoreOutputCodePage();
  ::SetConsoleCtrlHandler(RestoreOnEnd, FALSE);
}

}  // namespace plat
