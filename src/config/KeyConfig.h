// One user's hotkey configuration: the master switch, the current scheme, the save stamp and
// three independent schemes of key bindings and option switches.
//
// Per-scheme operations take a scheme number 0 to 2, or -1 for the current scheme. Key setters
// take a `validate` flag: with it off a value is stored after the slot range check only; with it
// on the conflict rules apply (a key triggers only one thing within a scheme).
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "KeyforgeKeyTable.h"
#include "keys/KeyValue.h"

struct KeyFileReport;

// The combination key: Key_D is the key that triggers it.
struct ComboKeyValue {
  KeyValue Key_A = KEY_NONE;
  KeyValue Key_B = KEY_NONE;
  KeyValue Key_C = KEY_NONE;
  KeyValue Key_D = KEY_NONE;
};

// Where a key is already used within a scheme, or why it can never be bound.
enum class KeyUse {
  None,        // free
  NoKey,       // KEY_NONE and every value without a virtual key
  Reserved,    // Backspace, Delete and Enter
  HeroSkill,   // slot 0-5
  Item,        // slot = the item slot's numeric-keypad virtual key
  HotKeyDest,  // slot 0-4: the Dest half of a free remap
  ComboKeyD,   // Key_D of the combination key
  ShowFBlood,  // the five toggle hotkeys, in the order of kToggleFields
  ShowEBlood,
  HotkeyContrl,
  WinLockMouse,
  QuickChatKey,
  NumComboPreset,  // slot = the active preset index
  QuickChatSet,    // slot = the active quick-chat key set
  MouseKey,        // slot 0-2: set anew, a key that a mouse slot holds triggers nothing else
};

// Where a key is used; a refusal also names the key that blocks it (KEY_NONE otherwise).
struct KeyConflict {
  KeyUse use = KeyUse::None;
  int slot = -1;
  KeyValue key = KEY_NONE;
};

class CKeyConfig {
 public:
  static constexpr int kSchemes = 3;
  static constexpr int kHeroSkillSlots = 6;
  static constexpr int kItemSlots = 6;
  static constexpr int kMouseSlots = 3;
  static constexpr int kHotKeySlots = 5;
  static constexpr int kQuickChatSlots = 8;
  static constexpr int kPresets = 3;
  static constexpr int kRuntimeKeyTableSize = KEYFORGE_KEY_TABLE_SIZE;
  static constexpr size_t kQuickChatMaxBytes = 42;
  static constexpr uint32_t kNoHotKey = 0xFF00FF00;  // a free remap without keys on both halves

  CKeyConfig();
  CKeyConfig(const CKeyConfig& source);

  // The editing configuration that the settings dialog works on (built on first use), and the
  // live configuration that the host interface owns.
  static CKeyConfig& GetEditConfig();
  static CKeyConfig& GetLiveConfig();
  // Makes the editing configuration an exact copy of the live one.
  static void SyncEditFromLive();

  void ResetToDefaults();
  // Makes this configuration an exact copy of `source` (the profile path included). Every
  // copy goes through here.
  void Assign(const CKeyConfig& source);
  // True when every stored setting (switches, stamp, all keys, indices and messages of all
  // schemes) equals the other's; the profile path is not compared.
  bool EqualSettings(const CKeyConfig& other) const;
  // What differs first ("the item keys of scheme 1"), or "" when EqualSettings holds.
  std::string FirstDifference(const CKeyConfig& other) const;

  // The scheme that a per-scheme operation works on: -1 is the current scheme.
  int ResolveScheme(int scheme) const { return scheme < 0 ? m_nCurScheme : scheme; }

  bool GetHeroSkillKey(int scheme, int slot, KeyValue& value) const;
  bool SetHeroSkillKey(int scheme, int slot, KeyValue value, bool validate);
  // Item slots are named by their numeric-keypad virtual key (one of ItemSlotVk).
  bool GetItemKey(int scheme, int slotVk, KeyValue& value) const;
  bool SetItemKey(int scheme, int slotVk, KeyValue value, bool validate);
  bool GetMouseKey(int scheme, int slot, KeyValue& value) const;
  bool SetMouseKey(int scheme, int slot, KeyValue value, bool validate);
  // A free remap: Dest key in the low 16 bits, Src key in the high 16 bits.
  bool GetHotKey(int scheme, int slot, uint32_t& pair) const;
  bool SetHotKey(int scheme, int slot, uint32_t pair, bool validate);
  // first = Key_A | Key_B << 16, second = Key_C | Key_D << 16.
  bool GetComboKey(int scheme, uint32_t& first, uint32_t& second) const;
  bool SetComboKey(int scheme, bool validate, uint32_t first, uint32_t second);
  bool SetShowFBloodKey(int scheme, KeyValue value, bool validate);
  bool SetShowEBloodKey(int scheme, KeyValue value, bool validate);
  bool SetHotkeyContrlKey(int scheme, KeyValue value, bool validate);
  bool SetWinLockMouseKey(int scheme, KeyValue value, bool validate);
  bool SetQuickChatKey(int scheme, KeyValue value, bool validate);
  // Always validated: a preset or chat-key set switches on only while its keys are free. A
  // refusal sets `blockedBy` (when given) to the first of its keys that is not, and where that
  // key is used (use None when the index itself is out of range).
  bool SetNumComboKeyIndex(int scheme, int index, KeyConflict* blockedBy = nullptr);
  bool SetQuickChatIndex(int scheme, int index, KeyConflict* blockedBy = nullptr);
  // Empties scheme `scheme`: no keys (toggle hotkeys and remaps included), no keypad preset, no
  // messages. Its options and its quick-chat key set stay.
  void ClearSchemeKeys(int scheme);
  // Messages are UTF-8 bytes; a longer text keeps its first 42 bytes. A text that the file
  // cannot give back byte for byte is refused: one with a zero byte, or one of blanks only
  // with a carriage return (the XML reader drops blank text and turns CR into LF).
  bool GetQuickChatMsg(int scheme, int slot, std::string& text) const;
  bool SetQuickChatMsg(int scheme, int slot, const std::string& text);

  // Conflict rules.
  static bool IsSameKey(uint32_t a, uint32_t b);
  bool IsKeyFree(uint32_t key, int scheme) const;
  bool IsNumComboPresetKey(int scheme, uint32_t key) const;
  bool IsQuickChatPresetKey(int scheme, uint32_t key) const;
  // Whether `vk` is the virtual key of a binding of the current scheme that the host applies.
  bool IsVkInUse(uint8_t vk) const;
  // Why a validating key setter of `scheme` would refuse `key` (use None when it would not):
  // the first trigger key that holds it, else the preset or chat-key set it belongs to, else
  // the mouse slot that holds it (which refuses it for every setter but the mouse keys').
  KeyConflict FindKeyConflict(int scheme, uint32_t key) const;
  // The trigger key of `scheme` that `key` collides with, in the order of the free-key rule.
  KeyConflict FindTriggerKey(int scheme, uint32_t key) const;
  // The first mouse slot of `scheme` that holds `key`.
  KeyConflict FindMouseKey(int scheme, uint32_t key) const;

  // The constant tables, filled by ResetToDefaults: the numeric-keypad virtual key of item slot
  // `row` (0 to 5, the order of kItemSlotFields), the keys of keypad preset `index` (0 to 2) in
  // item-slot order, and the quick-chat keys of key set `set` (0: Alt+1..8, 1: Alt+F1..F8).
  int ItemSlotVk(int row) const { return m_nItemSlotVk[row]; }
  using PresetRow = KeyValue[kItemSlots];
  const PresetRow& NumComboPreset(int index) const { return m_wNumComboPreset[index]; }
  const KeyValue* ChatKeys(int scheme, int set) const;

  // The 1150-byte runtime key table of the current scheme.
  void BuildRuntimeKeyTable(unsigned char* table) const;

  uint32_t m_nLastSaveTime = 0;
  bool m_bEnable = false;
  int m_nCurScheme = 0;
  std::map<int, KeyValue> m_mapHeroSkillKey[kSchemes];
  std::map<int, KeyValue> m_mapItemKey[kSchemes];
  bool m_bDisableLWin[kSchemes] = {};
  bool m_bLockMouse[kSchemes] = {};
  bool m_bShowFBlood[kSchemes] = {};
  bool m_bShowEBlood[kSchemes] = {};
  bool m_bViewNoDrag[kSchemes] = {};
  bool m_bStartJSQ[kSchemes] = {};
  std::map<int, KeyValue> m_mapMouseKey[kSchemes];
  std::map<int, uint32_t> m_mapHotKey[kSchemes];
  ComboKeyValue m_ComboKey[kSchemes];
  int m_nNumComboKeyIndex[kSchemes] = {};
  KeyValue m_wShowFBloodKey[kSchemes] = {};
  KeyValue m_wShowEBloodKey[kSchemes] = {};
  KeyValue m_wHotkeyContrlKey[kSchemes] = {};
  KeyValue m_wWinLockMouseKey[kSchemes] = {};
  KeyValue m_wQuickChatKey[kSchemes] = {};
  int m_nQuickChatIndex[kSchemes] = {};
  std::map<int, std::string> m_mapQuickChat[kSchemes];
  std::u16string m_strProfilePath;

 private:
  CKeyConfig& operator=(const CKeyConfig&) = default;  // copies go through Assign
  // The key file code (config/KeyConfigFile.h) reads a file under TakingStored.
  friend bool LoadKeyFile(CKeyConfig& config, const char* path, const std::u16string& profilePath,
                          KeyFileReport* report);

  // A key set anew must not be one that a mouse slot holds, and a preset or chat-key set is
  // switched on only while no mouse slot holds one of its keys. A configuration that is taken
  // in whole (a file being read, a copy) keeps what it holds: files written before this rule
  // keep their meaning, and a copy stays exact.
  class TakingStored {
   public:
    explicit TakingStored(CKeyConfig& config)
        : m_config(config), m_bBefore(config.m_bTakingStored) {
      config.m_bTakingStored = true;
    }
    ~TakingStored() { m_config.m_bTakingStored = m_bBefore; }
    TakingStored(const TakingStored&) = delete;
    TakingStored& operator=(const TakingStored&) = delete;

   private:
    CKeyConfig& m_config;
    bool m_bBefore;
  };
  bool MouseKeysCount() const { return !m_bTakingStored; }

  enum class KeyCheck { Refused, Unchanged, Accepted };
  // The rule of every validating key setter: `held` is what the slot holds now. `mouseSlot`:
  // the slot is a mouse slot, which other mouse slots never refuse.
  KeyCheck CheckKey(int scheme, uint32_t held, uint32_t key, bool mouseSlot = false) const;
  // The first of `keys` that keeps the preset or chat-key set they make from being switched on
  // (use None when none does): a trigger key holds it, else the other set, else a mouse slot.
  KeyConflict FindSetBlocker(int scheme, const KeyValue* keys, int count,
                             bool (CKeyConfig::*otherSet)(int, uint32_t) const) const;
  bool SetMapKey(std::map<int, KeyValue>& map, int scheme, int slot, KeyValue value, bool validate,
                 bool mouseSlot = false);
  bool SetToggleKey(KeyValue (&field)[kSchemes], int scheme, KeyValue value, bool validate);
  bool IsItemSlotVk(int slotVk) const;
  const KeyValue* ActivePresetRow(int scheme) const;
  const KeyValue* ActiveChatKeys(int scheme) const;

  int m_nItemSlotVk[kItemSlots] = {};
  KeyValue m_wNumComboPreset[kPresets][kItemSlots] = {};
  KeyValue m_wChatKeyDigit[kSchemes][kQuickChatSlots] = {};
  KeyValue m_wChatKeyFn[kSchemes][kQuickChatSlots] = {};
  bool m_bTakingStored = false;
};
