// Modules: this module's own file, the host program's file, loading libraries and finding
// their exports. Paths are UTF-16 and may use '\' as separator on every platform.
#pragma once
#include <string>

namespace plat {

// HMODULE / HINSTANCE. Null when nothing was loaded.
using ModuleHandle = void*;

// The handle of the module (shared library or DLL) that contains this code.
ModuleHandle ThisModule();

// GetModuleFileNameW: the full path of `module`, or of the process's executable when `module`
// is null, into buf (size in 16-bit units, NUL included). Returns the number of units written
// without the NUL; when the path does not fit, the result is `size` and the path is cut.
unsigned GetModuleFileNameW(ModuleHandle module, char16_t* buf, unsigned size);

// The same without a size limit.
std::u16string GetModulePath(ModuleHandle module);

// The folder of a module path, up to and with its last '\'; empty when the path has none.
inline std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// LoadLibraryW. Outside Windows the name keeps its meaning: a ".dll" suffix is the platform's
// shared-object suffix and '\' separates folders.
ModuleHandle LoadLibraryW(const char16_t* path);

// GetProcAddress.
void* GetProcAddress(ModuleHandle module, const char* name);

}  // namespace plat
