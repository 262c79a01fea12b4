// Modules on POSIX: dlopen/dlsym, dladdr for this module's own file, /proc/self/exe for the
// program. Paths cross this layer as UTF-16 and are UTF-8 bytes on disk.
#include "platform/module.h"

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/error.h"
#include "platform/posix/paths.h"
#include "platform/posix/resource_module.h"

namespace plat {
namespace {
int g_anchor;  // an address inside this module, for dladdr

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() > suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

ModuleHandle ThisModule() {
  Dl_info info{};
  if (!dladdr(&g_anchor, &info)) return nullptr;
  // dlopen of an already loaded object only takes another reference to it.
  return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
}

std::u16string GetModulePath(ModuleHandle module) {
  if (const ResourceFile* file = AsResourceModule(module)) return file->modulePath();
  std::string path;
  if (!module) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0) return {};
    path.assign(buf, static_cast<size_t>(n));
  } else {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    path = map->l_name;
    if (!path.empty() && path[0] != '/') {
      char resolved[PATH_MAX];
      if (realpath(path.c_str(), resolved)) path = resolved;
    }
  }
  return ToWindowsPath(path);
}

unsigned GetModuleFileNameW(ModuleHandle module, char16_t* buf, unsigned size) {
  if (!buf || size == 0) return 0;
  const std::u16string path = GetModulePath(module);
  if (path.size() >= size) {
    path.copy(buf, size - 1);
    buf[size - 1] = 0;
    return size;
  }
  path.copy(buf, path.size());
  buf[path.size()] = 0;
  return static_cast<unsigned>(path.size());
}

ModuleHandle LoadLibraryW(const char16_t* path) {
  if (!path || !*path) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  std::string native = ToNativePath(path);
  static const std::string kDll = ".dll";
  if (EndsWith(native, kDll)) {
    const std::string stem = native.substr(0, native.size() - kDll.size());
    // A library with code is a shared object; one without (a resource library) is the
    // compiled resource file of the same name.
    native = stem + ".so";
    if (access(native.c_str(), F_OK) != 0 && access((stem + ".res").c_str(), F_OK) == 0)
      return LoadResourceModule(stem + ".res", ToWindowsPath(ToNativePath(path)));
  }
  void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    SetLastError(access(native.c_str(), F_OK) == 0 ? kErrorBadExeFormat : kErrorModNotFound);
  return handle;
}

void* GetProcAddress(ModuleHandle module, const char* name) {
  if (!module || !name || AsResourceModule(module)) {
    SetLastError(kErrorProcNotFound);
    return nullptr;
  }
  void* symbol = dlsym(module, name);
  if (!symbol) SetLastError(kErrorProcNotFound);
  return symbol;
}

}  // namespace plat
