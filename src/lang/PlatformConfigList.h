// The platform's configuration file "lang\VelaConfig.xml" beside the host program: typed items
// per language and module (web addresses, font faces), read once with our own XML reader
// (xml/CXmlDocument, not the TinyXML that reads the key file) and looked up under a lock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lock.h"

// One value of the file: an "i" element with the attributes of its "item". Fixed size, strings
// 0-terminated and cut to fit.
struct _tagOrbConfig {
  char16_t type[64];
  int32_t langid;
  int32_t module;
  int32_t skin;
  char16_t symbol[64];
  char16_t val[260];
  char16_t path[260];
};
static_assert(sizeof(_tagOrbConfig) == 1308, "records keep the size the platform uses");

class CPlatformConfigList {
 public:
  // Reads "lang\VelaConfig.xml" from the folder of the running program. False when the file
  // cannot be read or is not well-formed; the list then keeps what it held.
  bool Load();
  // The same for a file given by path.
  bool LoadFrom(const char16_t* path);

  // Copies the val of the first record with this type and symbol (ASCII case ignored), langid
  // and module into out (room for 260 units). False, out untouched, when none matches.
  bool Lookup(const char16_t* type, const char16_t* symbol, int langid, int module, char16_t* out);

  size_t Size() const { return m_records.size(); }
  const _tagOrbConfig& At(size_t i) const { return m_records[i]; }

  // Where Load looks: the program's folder + "lang\VelaConfig.xml".
  static std::u16string DefaultPath();

 private:
  std::vector<_tagOrbConfig> m_records;
  plat::CriticalSection m_lock;
};
