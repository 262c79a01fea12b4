// The key configuration file on arbitrary bytes: load, save, load again. The two loads give the
// same configuration (the same runtime key table and the same saved file), and saving the
// second load writes the same bytes again. The walk that guards TinyXML is checked against
// TinyXML itself: whatever it lets through parses to a tree no deeper than its limit, with no
// element of more attributes than its limit.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "config/KeyFileTinyXmlGuard.h"

namespace {

#define CHECK(cond)                \
  do {                             \
    if (!(cond)) __builtin_trap(); \
  } while (0)

// Scratch files in memory where there is such a folder: every save flushes to the disk.
std::string ScratchPath(const char* name) {
  static const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                                  ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::temp_directory_path();
  static const std::string stem =
      (folder / ("kf_fuzz_key_file_" + std::to_string(std::random_device()()) + "_")).string();
  return stem + name;
}

std::string ReadAll(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

std::string Table(const CKeyConfig& config) {
  std::string table(CKeyConfig::kRuntimeKeyTableSize, '\0');
  config.BuildRuntimeKeyTable(reinterpret_cast<unsigned char*>(table.data()));
  return table;
}

// The deepest element nesting of a parsed document and the most attributes of one element,
// walked without recursion.
struct Shape {
  int depth = 0;
  int attributes = 0;
};
Shape TreeShape(const TiXmlNode* root) {
  Shape shape;
  int depth = 0;
  const TiXmlNode* node = root->FirstChild();
  while (node) {
    if (const TiXmlElement* element = node->ToElement()) {
      if (depth + 1 > shape.depth) shape.depth = depth + 1;
      int attributes = 0;
      for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++attributes;
      if (attributes > shape.attributes) shape.attributes = attributes;
    }
    if (node->FirstChild()) {
      node = node->FirstChild();
      ++depth;
      continue;
    }
    while (node && !node->NextSibling() && node != root) {
      node = node->Parent();
      --depth;
    }
    node = node && node != root ? node->NextSibling() : nullptr;
  }
  return shape;
}

void CheckNestingWalk(const uint8_t* data, size_t size) {
  TiXmlBase::SetCondenseWhiteSpace(false);  // as the configuration file code reads
  std::vector<char> text(data, data + size);
  text.resize(size + 1 + kXmlNestingPadding, '\0');
  if (TinyXmlShapeFault(text.data(), kMaxKeyFileNesting, kMaxKeyFileAttributes) !=
      XmlShapeFault::kNone)
    return;
  TiXmlDocument document;
  document.Parse(text.data(), nullptr, TIXML_ENCODING_UNKNOWN);
  if (document.Error()) return;
  const Shape shape = TreeShape(&document);
  CHECK(shape.depth <= kMaxKeyFileNesting);
  CHECK(shape.attributes <= kMaxKeyFileAttributes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckNestingWalk(data, size);

  const std::string input = ScratchPath("in.xml"), saved = ScratchPath("saved.xml");
  if (std::FILE* file = std::fopen(input.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  CKeyConfig first;
  LoadKeyFile(first, input.c_str(), u"");
  CHECK(SaveKeyFile(first, saved.c_str(), first.m_nLastSaveTime));
  const std::string firstBytes = ReadAll(saved);

  CKeyConfig second;
  CHECK(LoadKeyFile(second, saved.c_str(), u""));
  CHECK(Table(second) == Table(first));
  CHECK(SaveKeyFile(second, saved.c_str(), second.m_nLastSaveTime));
  CHECK(ReadAll(saved) == firstBytes);

  std::remove(input.c_str());
  std::remove(saved.c_str());
  return 0;
}
