/*
 * Finds modules, their paths and their exports through Win32, casting between char16_t and the
 * equally wide wchar_t.
 */
#include "platform/module.h"

#include <windows.h>

#include <vector>

namespace plat {

// The function's own address selects the module that contains it, which in a DLL is not the host's
// executable. The reference count is not raised, so the caller must not free the handle.
ModuleHandle ThisModule() {
  HMODULE self = nullptr;
  ::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &self);
  return self;
}

unsigned GetModuleFileNameW(ModuleHandle module, char16_t* buf, unsigned size) {
  return ::GetModuleFileNameW(static_cast<HMODULE>(module), reinterpret_cast<wchar_t*>(buf), size);
}

std::u16string GetModulePath(ModuleHandle module) {
  // Grow the buffer until the whole path fits: long paths must never be cut.
  std::vector<wchar_t> buf(MAX_PATH + 1);
  for (;;) {
    DWORD n = ::GetModuleFileNameW(static_cast<HMODULE>(module), buf.data(),
                                   static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A cut path returns n equal to the buffer size, so only a smaller n is complete. Sizes run
    // 261, 522 and so on to 66816, the last one tried.
    if (n < buf.size()) return std::u16string(reinterpret_cast<const char16_t*>(buf.data()), n);
    if (buf.size() > 32768 * 2) return {};
    buf.resize(buf.size() * 2);
  }
}

ModuleHandle LoadLibraryW(const char16_t* path) {
  return path ? ::LoadLibraryW(reinterpret_cast<const wchar_t*>(path)) : nullptr;
}

void* GetProcAddress(ModuleHandle module, const char* name) {
  if (!module || !name) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), name));
}

}  // namespace plat
