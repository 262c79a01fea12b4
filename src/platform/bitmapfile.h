// Bitmaps loaded from .bmp files: LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0,
// LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_SHARED).
#pragma once

namespace plat {

// The bitmap in the file at `path`, or null when it cannot be loaded. Shared: the system owns
// it, and the same file gives the same handle again.
void* LoadBitmapFileW(const char16_t* path);

}  // namespace plat
