// Module start-up on Windows: a host program loads KeyforgeHelper.dll only when the resource
// library is in the lang folder beside the program (DllMain refuses the load otherwise).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/test_paths.h"

namespace {

// Runs kf_loadprobe.exe from `program` on the module; its exit code (0 started, 1 the load was
// refused, 2 the export gave no object).
DWORD RunHost(const std::u16string& program) {
  const std::u16string module = testpaths::BuildPath("src/host/KeyforgeHelper.dll");
  std::wstring command = L"\"" + std::wstring(program.begin(), program.end()) + L"\" \"" +
                         std::wstring(module.begin(), module.end()) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return 100 + GetLastError();
  WaitForSingleObject(process.hProcess, 30000);
  DWORD code = 99;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(StartUpOnWindows, LoadFailsWithoutTheResourceLibrary) {
  EXPECT_EQ(RunHost(testpaths::BuildPath("kf_loadprobe.exe")), 0u);
  EXPECT_EQ(RunHost(testpaths::BuildPath("tests/langcases/nolang/kf_loadprobe.exe")), 1u);
}

}  // namespace
