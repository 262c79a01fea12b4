// The host operations that move the live configuration between the host, the key
// configuration file and the runtime key table.
#include <cstring>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "config/RuntimeKeyTable.h"
#include "host/KeyforgeHelperImpl.h"

namespace {

static_assert(sizeof(KfWideChar) == sizeof(char16_t), "host strings are UTF-16");
static_assert(KEYFORGE_TABLE_HERO_SKILL_KEYS_SIZE == KEYFORGE_TABLE_ITEM_KEYS_SIZE,
              "both key groups the host hands back are six keys");

std::u16string HostString(const KfWideChar* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// Takes a group of six keys from the host's table when any of its bytes differs from the
// reference: each key through the validating setter, in slot order, a refused one as no key.
template <typename Set>
bool TakeKeyGroup(const unsigned char* table, const unsigned char* reference, size_t offset,
                  Set set) {
  if (std::memcmp(table + offset, reference + offset, KEYFORGE_TABLE_HERO_SKILL_KEYS_SIZE) == 0)
    return false;
  for (int i = 0; i < KEYFORGE_TABLE_HERO_SKILL_KEYS_COUNT; ++i)
    if (!set(i, keytable::Read16(table, offset + 2 * i), true)) set(i, KEY_NONE, false);
  return true;
}

}  // namespace

bool CKeyforgeHelperImpl::ConfigFileName(char (&name)[kMaxConfigFileName]) const {
  return ConvertConfigPath(m_strConfigPath, name);
}

bool CKeyforgeHelperImpl::LoadUserConfig(const KfWideChar* configPath,
                                         const KfWideChar* profilePath) {
  if (!configPath) return false;
  m_strConfigPath = HostString(configPath);
  // A path that cannot be named exactly loads nothing: the configuration is reset as for a
  // missing file, and later saves fail the same way.
  char name[kMaxConfigFileName];
  ConfigFileName(name);
  return LoadKeyFile(*m_pConfig, name, HostString(profilePath));
}

bool CKeyforgeHelperImpl::GetKeyTable(unsigned char* table) {
  if (!table) return false;
  m_pConfig->BuildRuntimeKeyTable(table);
  return true;
}

bool CKeyforgeHelperImpl::SetEnable(bool enable, unsigned int saveStamp) {
  if (m_pConfig->m_bEnable == enable) return false;
  // The new switch stays in memory even when the file cannot be written.
  m_pConfig->m_bEnable = enable;
  char name[kMaxConfigFileName];
  ConfigFileName(name);
  return SaveKeyFile(*m_pConfig, name, saveStamp);
}

int CKeyforgeHelperImpl::ApplyKeyTable(const unsigned char* table, unsigned int saveStamp) {
  // A portable build cannot ask the system whether 1150 bytes at `table` are readable and
  // writable; refusing a null table is the check that remains.
  if (!table) return 0;
  unsigned char reference[keytable::kSize];
  GetKeyTable(reference);
  CKeyConfig::SyncEditFromLive();
  CKeyConfig& edit = CKeyConfig::GetEditConfig();
  if (!edit.m_bEnable) return -1;

  bool changed = TakeKeyGroup(table, reference, keytable::kHeroSkillKeys,
                              [&](int slot, KeyValue key, bool validate) {
                                return edit.SetHeroSkillKey(-1, slot, key, validate);
                              });
  changed |= TakeKeyGroup(table, reference, keytable::kItemKeys,
                          [&](int slot, KeyValue key, bool validate) {
                            return edit.SetItemKey(-1, edit.ItemSlotVk(slot), key, validate);
                          });
  if (!changed) return 1;
  char name[kMaxConfigFileName];
  ConfigFileName(name);
  if (!SaveKeyFile(edit, name, saveStamp)) return 1;
  m_pConfig->Assign(edit);
  return 2;
}
