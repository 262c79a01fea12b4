// The key box tables of both settings pages and the routine that stores captured keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "resource.h"
#include "ui/KeyCapture.h"
#include "ui/KeySlots.h"

namespace {

// Checks the box tables against a hand-written list that pairs each box ID with a reader for the
// configuration field it must edit. Tests write through the box's slot and read back through the
// reader, so a slot wired to the wrong field cannot hide behind matching read and write code. Most
// tests build a fresh configuration for each box, because a key left in one slot can cause a
// refusal in another. The last test covers the bulk operations, which must change the current
// scheme alone.
constexpr KeyValue Q = 0x5100, W = 0x5700, E = 0x4500, CtrlAltQ = 0x5106;

// Reads a slot straight from the fields, apart from the code under test.
using FieldReader = std::function<KeyValue(const CKeyConfig&, int scheme)>;

FieldReader HeroField(int slot) {
  return [slot](const CKeyConfig& c, int s) { return c.m_mapHeroSkillKey[s].at(slot); };
}
FieldReader ItemField(int vk) {
  return [vk](const CKeyConfig& c, int s) { return c.m_mapItemKey[s].at(vk); };
}
FieldReader MouseField(int slot) {
  return [slot](const CKeyConfig& c, int s) { return c.m_mapMouseKey[s].at(slot); };
}
// A remap packs both halves into 32 bits, Src above Dest: Q to W is 0x51005700, giving 0x5100 for
// src and 0x5700 otherwise.
FieldReader RemapField(int slot, bool src) {
  return [slot, src](const CKeyConfig& c, int s) {
    const uint32_t pair = c.m_mapHotKey[s].at(slot);
    return static_cast<KeyValue>(src ? pair >> 16 : pair & 0xFFFF);
  };
}
FieldReader ComboField(KeyValue ComboKeyValue::*key) {
  return [key](const CKeyConfig& c, int s) { return c.m_ComboKey[s].*key; };
}
// Takes a pointer to the whole per-scheme array, as each toggle has one key per scheme and no slot
// number.
FieldReader ToggleField(KeyValue (CKeyConfig::*field)[CKeyConfig::kSchemes]) {
  return [field](const CKeyConfig& c, int s) { return (c.*field)[s]; };
}

struct BoxRow {
  int id;
  FieldReader field;
};

// Every key box of both pages with the field it must edit.
std::vector<BoxRow> AllBoxes() {
  return {
      {1017, HeroField(0)},
      {1019, HeroField(1)},
      {1021, HeroField(2)},
      {1023, HeroField(3)},
      {1026, HeroField(4)},
      {1029, HeroField(5)},
      {1041, ItemField(0x67)},
      {1043, ItemField(0x68)},
      {1044, ItemField(0x64)},
      {1045, ItemField(0x65)},
      {1046, ItemField(0x61)},
      {1047, ItemField(0x62)},
      {1001, RemapField(0, true)},
      {1004, RemapField(0, false)},
      {1008, RemapField(1, true)},
      {1010, RemapField(1, false)},
      {1002, RemapField(2, true)},
      {1005, RemapField(2, false)},
      {1014, RemapField(3, true)},
      {1012, RemapField(3, false)},
      {1003, RemapField(4, true)},
      {1006, RemapField(4, false)},
      {1016, ComboField(&ComboKeyValue::Key_B)},
      {1018, ComboField(&ComboKeyValue::Key_C)},
      {1020, ComboField(&ComboKeyValue::Key_D)},
      {1051, MouseField(0)},
      {1053, MouseField(1)},
      {1055, MouseField(2)},
      {1022, ToggleField(&CKeyConfig::m_wShowFBloodKey)},
      {1024, ToggleField(&CKeyConfig::m_wShowEBloodKey)},
      {1027, ToggleField(&CKeyConfig::m_wHotkeyContrlKey)},
      {1040, ToggleField(&CKeyConfig::m_wWinLockMouseKey)},
      {1042, ToggleField(&CKeyConfig::m_wQuickChatKey)},
  };
}

const KeyBox& FindBox(int id) {
  for (const KeyBox& box : kBasicKeyBoxes)
    if (box.id == id) return box;
  for (const KeyBox& box : kToggleKeyBoxes)
    if (box.id == id) return box;
  // Throwing instead of returning null lets the table test detect a missing ID with
  // EXPECT_NO_THROW.
  throw std::out_of_range("no key box " + std::to_string(id));
}

CapturedKey Press(unsigned code, bool ctrl = false, bool alt = false) {
  return ComposeCapturedKey(code, ctrl, alt);
}

TEST(KeySlots, TablesHoldEveryBoxOnce) {
  // The list's IDs are all different, so equal sizes together with every ID being found leave no
  // room for a duplicate or an extra box in the tables.
  EXPECT_EQ(kBasicKeyBoxes.size() + kToggleKeyBoxes.size(), AllBoxes().size());
  for (const BoxRow& row : AllBoxes()) EXPECT_NO_THROW(FindBox(row.id)) << row.id;
  int withoutPrefix = 0;
  for (const KeyBox& box : kBasicKeyBoxes) withoutPrefix += box.showsPrefix ? 0 : 1;
  EXPECT_EQ(withoutPrefix, 3);  // the combination row
  EXPECT_FALSE(FindBox(1016).showsPrefix);
  EXPECT_FALSE(FindBox(1020).showsPrefix);
}

// A key stored through a box lands in its own field of the current scheme only, reads back
// with its text, and is cleared again; every other box stays empty.
TEST(KeySlots, EveryBoxEditsItsOwnSlotOfTheCurrentScheme) {
  for (const BoxRow& row : AllBoxes()) {
    SCOPED_TRACE(row.id);
    CKeyConfig config;
    // Scheme 1 rather than 0, so code that ignores the current scheme and writes to the first one
    // fails below.
    config.m_nCurScheme = 1;
    const KeyBox& box = FindBox(row.id);
    EXPECT_EQ(CaptureIntoSlot(config, box.slot, Press('Q', true, true)), CaptureResult::Stored);
    EXPECT_EQ(row.field(config, 1), CtrlAltQ);
    EXPECT_EQ(row.field(config, 0), KEY_NONE);
    EXPECT_EQ(ReadKeySlot(config, box.slot), CtrlAltQ);
    EXPECT_EQ(KeySlotText(config, box.slot), u"CTRL + Alt + Q");
    // Catches two boxes that share a slot, or a store that spills into a neighbouring field.
    for (const BoxRow& other : AllBoxes()) {
      if (other.id == row.id) continue;
      EXPECT_EQ(other.field(config, 1), KEY_NONE) << other.id;
    }

    // Ctrl + Delete still clears; it is not stored as the key 0x2E02.
    EXPECT_EQ(CaptureIntoSlot(config, box.slot, Press(0x2E, true)), CaptureResult::Cleared);
    EXPECT_EQ(row.field(config, 1), KEY_NONE);
    EXPECT_EQ(KeySlotText(config, box.slot), u"");
  }
}

// A key that a trigger slot holds is refused in every box except the Src halves and Key_B /
// Key_C, which are never checked; a refused box loses its own old key too.
TEST(KeySlots, TakenKeyIsRefusedAndClearsTheSlot) {
  // The five Src boxes, then Key_B and Key_C.
  const std::vector<int> unchecked = {1001, 1008, 1002, 1014, 1003, 1016, 1018};
  for (const BoxRow& row : AllBoxes()) {
    // Box 1017 edits the slot that holds Q here, and a slot may take its own key again.
    if (row.id == 1017) continue;
    SCOPED_TRACE(row.id);
    CKeyConfig config;
    // Scheme -1 stands for the current scheme, which is 0 in a new configuration.
    ASSERT_TRUE(config.SetHeroSkillKey(-1, 0, Q, true));
    const KeyBox& box = FindBox(row.id);
    // Gives the box an old key, so a refusal that merely left the slot alone would show E instead
    // of KEY_NONE.
    ASSERT_TRUE(StoreKeySlot(config, box.slot, E));
    const bool checked = std::find(unchecked.begin(), unchecked.end(), row.id) == unchecked.end();
    const CaptureResult result = CaptureIntoSlot(config, box.slot, Press('Q'));
    EXPECT_EQ(result, checked ? CaptureResult::Refused : CaptureResult::Stored);
    EXPECT_EQ(row.field(config, 0), checked ? KEY_NONE : Q);
    // Holds in both cases: neither a refusal nor an unchecked store takes the key from its first
    // owner.
    EXPECT_EQ(config.m_mapHeroSkillKey[0].at(0), Q);
  }
}

TEST(KeySlots, OwnKeyIsAcceptedAgain) {
  CKeyConfig config;
  const KeyBox& box = FindBox(1017);
  EXPECT_EQ(CaptureIntoSlot(config, box.slot, Press('Q')), CaptureResult::Stored);
  // The conflict check must leave out the slot being edited, or pressing the same key twice would
  // empty the box.
  EXPECT_EQ(CaptureIntoSlot(config, box.slot, Press('Q')), CaptureResult::Stored);
  EXPECT_EQ(config.m_mapHeroSkillKey[0].at(0), Q);
}

// The validating remap and combination setters keep an unchanged Dest / Key_D and drop the
// rest; the page stores the other halves itself.
TEST(KeySlots, RemapAndComboHalvesAreStoredBesideAnUnchangedTriggerKey) {
  CKeyConfig config;
  // Dest goes in first, so storing Src afterwards has to keep it: the pair becomes 0x51005700.
  ASSERT_TRUE(StoreKeySlot(config, FindBox(1004).slot, W));  // remap 0 Dest
  ASSERT_TRUE(StoreKeySlot(config, FindBox(1001).slot, Q));  // remap 0 Src
  EXPECT_EQ(config.m_mapHotKey[0].at(0), uint32_t{Q} << 16 | W);
  // Clearing one half must not reset the whole pair; Dest stays W.
  ClearKeySlot(config, FindBox(1001).slot);
  EXPECT_EQ(config.m_mapHotKey[0].at(0), uint32_t{KEY_NONE} << 16 | W);

  ASSERT_TRUE(StoreKeySlot(config, FindBox(1020).slot, E));
  ASSERT_TRUE(StoreKeySlot(config, FindBox(1016).slot, Q));
  // Key_B already holds Q, but neither of these two halves is checked, so both may have the same
  // key.
  ASSERT_TRUE(StoreKeySlot(config, FindBox(1018).slot, Q));
  // A reference, so the checks after the refusal below see the updated row.
  const ComboKeyValue& combo = config.m_ComboKey[0];
  EXPECT_EQ(combo.Key_A, KEY_NONE);
  EXPECT_EQ(combo.Key_B, Q);
  EXPECT_EQ(combo.Key_C, Q);
  EXPECT_EQ(combo.Key_D, E);
  // Key_D refused: only Key_D is lost.
  ASSERT_FALSE(config.SetHeroSkillKey(-1, 0, W, true));  // W is remap 0's Dest
  // 0x4600 is F, the key that Key_D is refused next.
  ASSERT_TRUE(config.SetHeroSkillKey(-1, 1, 0x4600, true));
  EXPECT_EQ(CaptureIntoSlot(config, FindBox(1020).slot, Press('F')), CaptureResult::Refused);
  EXPECT_EQ(combo.Key_B, Q);
  EXPECT_EQ(combo.Key_C, Q);
  EXPECT_EQ(combo.Key_D, KEY_NONE);
}

TEST(KeySlots, ToggleRefusedByActiveQuickChatSet) {
  CKeyConfig config;  // quick chat on Alt+F1..F8
  const KeyBox& box = FindBox(1042);
  // Alt+F3 would be 0x7204, which lies inside the set's range of 0x7004 to 0x7704, although no
  // slot was ever given that key.
  EXPECT_EQ(CaptureIntoSlot(config, box.slot, Press(0x72, false, true)), CaptureResult::Refused);
  EXPECT_EQ(config.m_wQuickChatKey[0], KEY_NONE);
}

// Per-scheme results of restore and of the recommended scheme; the other schemes keep theirs.
TEST(KeySlots, RestoreAndRecommendedTouchOnlyTheCurrentScheme) {
  CKeyConfig config;
  for (int s = 0; s < 3; ++s) {
    config.m_nCurScheme = s;
    // Keys run from 0x7000 to 0x7700 by ID modulo 8, so boxes can collide and be refused, which is
    // why the result is not checked. Box 1017 comes first and surely gets its key, 0x7100, since
    // 1017 % 8 is 1; the check of the other schemes relies on that.
    for (const BoxRow& row : AllBoxes())
      StoreKeySlot(config, FindBox(row.id).slot, 0x7000 + 0x100 * (row.id % 8));
    ASSERT_TRUE(config.SetNumComboKeyIndex(-1, 1));
    config.SetQuickChatMsg(-1, 3, "gg");
    config.m_bStartJSQ[s] = true;
  }
  // The middle scheme, so a change that strays to either neighbour is noticed.
  config.m_nCurScheme = 1;
  ApplyRecommendedSettings(config);
  // Runs after the recommended keys are in place, so the checks below also show that it leaves the
  // hero and item keys alone.
  RestoreAdvancedSettings(config);

  const KeyValue hero[] = {0x4300, 0x4500, 0x5700, 0x4400, 0x5200, 0x4600};
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(config.m_mapHeroSkillKey[1].at(slot), hero[slot]);
  // Alt+1 to Alt+6: the digit's code, 0x31 to 0x36, with 0x04 in the low byte.
  const std::pair<int, KeyValue> items[] = {{0x67, 0x3104}, {0x68, 0x3204}, {0x64, 0x3304},
                                            {0x65, 0x3404}, {0x61, 0x3504}, {0x62, 0x3604}};
  for (const auto& [vk, key] : items) EXPECT_EQ(config.m_mapItemKey[1].at(vk), key);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(config.m_mapMouseKey[1].at(slot), 0);
  for (int slot = 0; slot < 5; ++slot)
    EXPECT_EQ(config.m_mapHotKey[1].at(slot), CKeyConfig::kNoHotKey);
  EXPECT_EQ(config.m_ComboKey[1].Key_D, KEY_NONE);
  EXPECT_EQ(config.m_ComboKey[1].Key_B, KEY_NONE);
  // -1 means that no keypad preset is active.
  EXPECT_EQ(config.m_nNumComboKeyIndex[1], -1);
  // Index 1 is the Alt+F1..F8 set; index 0, on Alt+1..8, would overlap the item keys just checked.
  EXPECT_EQ(config.m_nQuickChatIndex[1], 1);
  EXPECT_EQ(config.m_wQuickChatKey[1], KEY_NONE);
  EXPECT_EQ(config.m_mapQuickChat[1].at(3), "");
  for (const OptionField& option : kOptionFields) EXPECT_TRUE((config.*option.field)[1]);

  // Scheme 1 is still current, and its slots hold the recommended keys, so this has something to
  // clear.
  RestoreBasicSettings(config);
  for (const KeyBox& box : kBasicKeyBoxes) {
    const bool combo = box.slot.kind == SlotKind::ComboB || box.slot.kind == SlotKind::ComboC ||
                       box.slot.kind == SlotKind::ComboD;
    if (combo) continue;
    EXPECT_EQ(ReadKeySlot(config, box.slot), KEY_NONE) << box.id;
  }
  for (const OptionField& option : kOptionFields) EXPECT_FALSE((config.*option.field)[1]);

  // Both neighbours must still hold what the loop at the top gave them.
  for (int s : {0, 2}) {
    SCOPED_TRACE(s);
    EXPECT_NE(config.m_mapHeroSkillKey[s].at(0), KEY_NONE);
    EXPECT_EQ(config.m_nNumComboKeyIndex[s], 1);
    EXPECT_EQ(config.m_mapQuickChat[s].at(3), "gg");
    EXPECT_TRUE(config.m_bStartJSQ[s]);
  }
}

}  // namespace
