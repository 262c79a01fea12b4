// Resources outside Windows: compiled resource files loaded as modules, their string tables and
// dialog templates.
#include "platform/resource.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

#include "platform/error.h"
#include "platform/posix/resource_module.h"

namespace plat {
namespace {

uint32_t ReadDword(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadWord(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Skips a type or name field of a resource header at `pos`: an ordinal (0xFFFF, number) or
// a NUL-terminated UTF-16 name. Returns the ordinal, or -1 for a name; false on a bad field.
bool ReadNameOrOrdinal(const std::vector<uint8_t>& bytes, size_t& pos, size_t end, int& ordinal) {
  if (end - pos < 2) return false;
  if (ReadWord(&bytes[pos]) == 0xFFFF) {
    if (end - pos < 4) return false;
    ordinal = ReadWord(&bytes[pos + 2]);
    pos += 4;
    return true;
  }
  ordinal = -1;
  for (; end - pos >= 2; pos += 2) {
    if (ReadWord(&bytes[pos]) == 0) {
      pos += 2;
      return true;
    }
  }
  return false;
}

// Handles of resource modules carry this tag in their lowest bit; dlopen handles are pointers
// to aligned structures and never have it.
constexpr uintptr_t kResourceTag = 1;

struct Registry {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<ResourceFile>> byPath;
};

Registry& Modules() {
  static Registry* registry = new Registry;  // never destroyed: handles outlive static objects
  return *registry;
}

}  // namespace

bool ResourceFile::Load(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return false;
  m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  m_entries.clear();
  // Each resource: DataSize, HeaderSize, TYPE, NAME, (align 4), DataVersion, MemoryFlags,
  // LanguageId, Version, Characteristics; then the data, padded to 4 bytes. The first entry is
  // an empty one that marks the file as 32-bit.
  size_t pos = 0;
  const size_t total = m_bytes.size();
  while (total - pos >= 8) {
    const size_t dataSize = ReadDword(&m_bytes[pos]);
    const size_t headerSize = ReadDword(&m_bytes[pos + 4]);
    if (headerSize < 16 || headerSize > total - pos || dataSize > total - pos - headerSize)
      return false;
    const size_t headerEnd = pos + headerSize;
    size_t field = pos + 8;
    Entry entry{};
    if (!ReadNameOrOrdinal(m_bytes, field, headerEnd, entry.type) ||
        !ReadNameOrOrdinal(m_bytes, field, headerEnd, entry.name))
      return false;
    field = (field + 3) & ~size_t{3};
    if (field + 8 <= headerEnd) entry.language = ReadWord(&m_bytes[field + 6]);
    entry.offset = headerEnd;
    entry.size = dataSize;
    if (entry.type > 0) m_entries.push_back(entry);
    pos = (headerEnd + dataSize + 3) & ~size_t{3};
  }
  return pos >= total && !m_bytes.empty();
}

ResourceBytes ResourceFile::Find(int type, int name) const {
  for (const Entry& entry : m_entries)
    if (entry.type == type && entry.name == name)
      return {m_bytes.data() + entry.offset, entry.size};
  return {};
}

ModuleHandle LoadResourceModule(const std::string& resPath, const std::u16string& modulePath) {
  Registry& registry = Modules();
  std::lock_guard<std::mutex> guard(registry.lock);
  std::unique_ptr<ResourceFile>& slot = registry.byPath[resPath];
  if (!slot) {
    auto file = std::make_unique<ResourceFile>();
    if (!file->Load(resPath)) {
      registry.byPath.erase(resPath);
      SetLastError(kErrorBadExeFormat);
      return nullptr;
    }
    file->set_modulePath(modulePath);
    slot = std::move(file);
  }
  return reinterpret_cast<ModuleHandle>(reinterpret_cast<uintptr_t>(slot.get()) | kResourceTag);
}

const ResourceFile* AsResourceModule(ModuleHandle module) {
  const uintptr_t bits = reinterpret_cast<uintptr_t>(module);
  if (!(bits & kResourceTag)) return nullptr;
  return reinterpret_cast<const ResourceFile*>(bits & ~kResourceTag);
}

int LoadStringW(ModuleHandle module, unsigned id, char16_t* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  buf[0] = 0;
  const ResourceFile* file = AsResourceModule(module);
  // Strings come in blocks of 16: block id / 16 + 1, each entry a length and that many units.
  const ResourceBytes block =
      file ? file->Find(kResourceTypeString, static_cast<int>(id / 16 + 1)) : ResourceBytes{};
  if (!block) {
    SetLastError(kErrorResourceNameNotFound);
    return 0;
  }
  size_t pos = 0;
  for (unsigned index = 0;; ++index) {
    if (block.size - pos < 2) return 0;
    const size_t len = ReadWord(block.data + pos);
    pos += 2;
    if (block.size - pos < len * 2) return 0;
    if (index == id % 16) {
      const size_t n = len < static_cast<size_t>(cap - 1) ? len : static_cast<size_t>(cap - 1);
      for (size_t i = 0; i < n; ++i)
        buf[i] = static_cast<char16_t>(ReadWord(block.data + pos + 2 * i));
      buf[n] = 0;
      return static_cast<int>(n);
    }
    pos += len * 2;
  }
}

ResourceBytes FindDialogTemplate(ModuleHandle module, unsigned id) {
  const ResourceFile* file = AsResourceModule(module);
  const ResourceBytes bytes =
      file ? file->Find(kResourceTypeDialog, static_cast<int>(id)) : ResourceBytes{};
  if (!bytes) SetLastError(kErrorResourceNameNotFound);
  return bytes;
}

}  // namespace plat
