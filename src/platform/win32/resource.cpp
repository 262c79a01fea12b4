/*
 * Reads strings and dialog templates from a module's resources. LockResource gives a pointer into
 * the module's own memory, valid only while the module stays loaded and never freed.
 */
#include "platform/resource.h"

#include <windows.h>

namespace plat {

int LoadStringW(ModuleHandle module, unsigned id, char16_t* buf, int cap) {
  // A cap of 0 must not reach LoadStringW, which would then store a pointer in buf instead of
  // text.
  if (!buf || cap <= 0) return 0;
  const int n =
      ::LoadStringW(static_cast<HINSTANCE>(module), id, reinterpret_cast<wchar_t*>(buf), cap);
  // A missing string leaves the buffer untouched; callers expect an empty text.
  if (n <= 0) buf[0] = 0;
  return n < 0 ? 0 : n;
}

ResourceBytes FindDialogTemplate(ModuleHandle module, unsigned id) {
  const HMODULE hmod = static_cast<HMODULE>(module);
  HRSRC found = ::FindResourceW(hmod, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  if (!found) return {};
  HGLOBAL loaded = ::LoadResource(hmod, found);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return {};
  return {static_cast<const uint8_t*>(data), static_cast<size_t>(::SizeofResource(hmod, found))};
}

}  // namespace plat
