// Headless bitmaps: the file's bytes, kept for the life of the process like a shared image.
#include "platform/bitmapfile.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/posix/paths.h"

namespace plat {

void* LoadBitmapFileW(const char16_t* path) {
  if (!path) return nullptr;
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<std::vector<unsigned char>>> loaded;
  const std::string native = ToNativePath(path);
  std::lock_guard<std::mutex> hold(lock);
  auto found = loaded.find(native);
  if (found != loaded.end()) return found->second.get();
  std::FILE* file = std::fopen(native.c_str(), "rb");
  if (!file) return nullptr;
  auto bytes = std::make_unique<std::vector<unsigned char>>();
  unsigned char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    bytes->insert(bytes->end(), chunk, chunk + n);
  std::fclose(file);
  // A bitmap file starts with "BM" and a file header plus at least the core info header.
  if (bytes->size() < 26 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') return nullptr;
  void* handle = bytes.get();
  loaded.emplace(native, std::move(bytes));
  return handle;
}

}  // namespace plat
