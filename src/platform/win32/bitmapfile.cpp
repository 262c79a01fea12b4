/*
 * Loads a bitmap from a file at its own size; the handle is null on failure.
 */
#include "platform/bitmapfile.h"

#include <windows.h>

namespace plat {

void* LoadBitmapFileW(const char16_t* path) {
  return ::LoadImageW(nullptr, reinterpret_cast<const wchar_t*>(path), IMAGE_BITMAP, 0, 0,
                      LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_SHARED);
}

}  // namespace plat
