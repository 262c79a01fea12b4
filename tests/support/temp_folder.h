// A fresh folder under the system's temporary folder, removed with everything in it. Paths are
// UTF-8 strings; SystemName gives the narrow name in the system code page that the
// configuration file code (and TinyXML) open.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "config/KeyConfigFile.h"
#include "keys/KeyText.h"

class TempFolder {
 public:
  TempFolder() {
    std::mt19937_64 random(std::chrono::steady_clock::now().time_since_epoch().count());
    do {
      path_ = std::filesystem::temp_directory_path() / ("kf-test-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const {
    return (path_ / std::filesystem::u8path(name)).u8string();
  }

  // Names of everything in the folder.
  std::string Listing() const {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names += entry.path().filename().u8string() + " ";
    return names;
  }

  static std::string Read(const std::string& file) {
    std::ifstream in(std::filesystem::u8path(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& file, const std::string& bytes) {
    std::ofstream(std::filesystem::u8path(file), std::ios::binary) << bytes;
  }
  static bool Exists(const std::string& file) {
    return std::filesystem::exists(std::filesystem::u8path(file));
  }

 private:
  std::filesystem::path path_;
};

// The narrow file name of a UTF-8 path in the system code page (on Linux the path itself).
inline std::string SystemName(const std::string& utf8) {
  char name[kMaxConfigFileName];
  ConvertConfigPath(Utf8ToWide(utf8), name);
  return name;
}
