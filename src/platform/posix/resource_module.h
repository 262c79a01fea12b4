// Resource-only modules outside Windows: a compiled resource file (.res, the format that
// resource compilers write) loaded in place of a DLL that has no shared-object twin.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/resource.h"

namespace plat {

// Resource types by ordinal.
constexpr int kResourceTypeDialog = 5;
constexpr int kResourceTypeString = 6;

class ResourceFile {
 public:
  // Reads and indexes the file; false when it cannot be read or is not a resource file.
  bool Load(const std::string& nativePath);

  // The data of the first resource with this type and name ordinal (any language).
  ResourceBytes Find(int type, int name) const;

  const std::u16string& modulePath() const { return m_modulePath; }
  void set_modulePath(std::u16string path) { m_modulePath = std::move(path); }

 private:
  struct Entry {
    int type;  // ordinal, or -1 for a type given by name
    int name;  // ordinal, or -1 for a resource given by name
    uint16_t language;
    size_t offset;
    size_t size;
  };
  std::vector<uint8_t> m_bytes;
  std::vector<Entry> m_entries;
  std::u16string m_modulePath;  // the path the module was loaded by, in Windows spelling
};

// Loads `resPath` as the resource-only module known as `modulePath`. Loading the same file again
// gives the same handle; resource modules stay loaded until the process ends.
ModuleHandle LoadResourceModule(const std::string& resPath, const std::u16string& modulePath);

// The resource file behind a handle from LoadResourceModule; null for every other handle.
const ResourceFile* AsResourceModule(ModuleHandle module);

}  // namespace plat
