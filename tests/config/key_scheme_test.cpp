// A scheme's values put into a scheme, and the refusals of the preset and chat-key-set setters:
// every refusal names the key that blocks it and where that key is used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "config/KeyScheme.h"
#include "config/test_configs.h"

namespace {

constexpr KeyValue Q = 0x5100, AltZ = 0x5A04, Alt1 = 0x3104, AltF2 = 0x7104, AltQ = 0x5104;

void ExpectConflict(const KeyConflict& c, KeyUse use, int slot, KeyValue key) {
  EXPECT_EQ(c.use, use);
  EXPECT_EQ(c.slot, slot);
  EXPECT_EQ(c.key, key);
}

TEST(SetRefusals, PresetAndChatKeySetNameTheKeyThatBlocksThem) {
  CKeyConfig c;
  KeyConflict blocker;
  // Preset 1 (Alt+Q W A S Z X) against a hero skill key on Alt+Z.
  ASSERT_TRUE(c.SetHeroSkillKey(0, 3, AltZ, true));
  EXPECT_FALSE(c.SetNumComboKeyIndex(0, 1, &blocker));
  ExpectConflict(blocker, KeyUse::HeroSkill, 3, AltZ);
  EXPECT_EQ(c.m_nNumComboKeyIndex[0], -1);

  // The digit chat keys against preset 2 (Alt+1..6): the first of them, held by the preset.
  ASSERT_TRUE(c.SetNumComboKeyIndex(0, 2, &blocker));
  ExpectConflict(blocker, KeyUse::None, -1, KEY_NONE);
  EXPECT_FALSE(c.SetQuickChatIndex(0, 0, &blocker));
  ExpectConflict(blocker, KeyUse::NumComboPreset, 2, Alt1);

  // The other way round: preset 2 against the digit chat keys.
  ASSERT_TRUE(c.SetNumComboKeyIndex(1, -1));
  ASSERT_TRUE(c.SetQuickChatIndex(1, 0));
  EXPECT_FALSE(c.SetNumComboKeyIndex(1, 2, &blocker));
  ExpectConflict(blocker, KeyUse::QuickChatSet, 0, Alt1);

  // A mouse slot holding one of the keys; a toggle.
  ASSERT_TRUE(c.SetQuickChatIndex(2, 0));
  ASSERT_TRUE(c.SetMouseKey(2, 1, AltF2, true));
  EXPECT_FALSE(c.SetQuickChatIndex(2, 1, &blocker));
  ExpectConflict(blocker, KeyUse::MouseKey, 1, AltF2);
  ASSERT_TRUE(c.SetWinLockMouseKey(2, AltQ, true));
  EXPECT_FALSE(c.SetNumComboKeyIndex(2, 0, &blocker));
  ExpectConflict(blocker, KeyUse::WinLockMouse, -1, AltQ);

  // An index out of range names no key.
  blocker = {KeyUse::HeroSkill, 1, Q};
  EXPECT_FALSE(c.SetNumComboKeyIndex(0, 3, &blocker));
  ExpectConflict(blocker, KeyUse::None, -1, KEY_NONE);
  EXPECT_FALSE(c.SetQuickChatIndex(0, 2, &blocker));
  ExpectConflict(blocker, KeyUse::None, -1, KEY_NONE);
}

TEST(ApplyScheme, TakesEveryValueOfAFullScheme) {
  const CKeyConfig full = FullConfig();
  for (int s = 0; s < CKeyConfig::kSchemes; ++s) {
    SCOPED_TRACE(s);
    SchemeValues v;
    for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot)
      full.GetHeroSkillKey(s, slot, v.hero[slot]);
    for (size_t i = 0; i < kItemSlotCount; ++i)
      full.GetItemKey(s, kItemSlotFields[i].vk, v.item[i]);
    for (int slot = 0; slot < CKeyConfig::kMouseSlots; ++slot)
      full.GetMouseKey(s, slot, v.mouse[slot]);
    for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot)
      full.GetHotKey(s, slot, v.remap[slot]);
    const ComboKeyValue& combo = full.m_ComboKey[s];
    v.combo[0] = combo.Key_A, v.combo[1] = combo.Key_B;
    v.combo[2] = combo.Key_C, v.combo[3] = combo.Key_D;
    for (size_t i = 0; i < kOptionCount; ++i) v.option[i] = (full.*kOptionFields[i].field)[s];
    for (size_t i = 0; i < kToggleCount; ++i) v.toggle[i] = (full.*kToggleFields[i].field)[s];
    v.preset = full.m_nNumComboKeyIndex[s];
    v.chatKeys = full.m_nQuickChatIndex[s];
    for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot)
      full.GetQuickChatMsg(s, slot, v.chat[slot]);

    // Into another scheme of a configuration that holds something else there.
    CKeyConfig c(full);
    const int to = (s + 1) % CKeyConfig::kSchemes;
    EXPECT_TRUE(ApplyScheme(c, to, v).empty());
    CKeyConfig source(full);
    source.m_nCurScheme = s;
    std::vector<unsigned char> a(CKeyConfig::kRuntimeKeyTableSize);
    std::vector<unsigned char> b(CKeyConfig::kRuntimeKeyTableSize);
    c.m_nCurScheme = to;
    c.BuildRuntimeKeyTable(a.data());
    source.BuildRuntimeKeyTable(b.data());
    EXPECT_EQ(a, b);
  }
}

TEST(ApplyScheme, EachRefusalSaysWhatWasRefusedAndWhy) {
  SchemeValues v;
  v.hero[0] = Q;
  v.item[1] = Q;       // item.8: Q is hero skill 0
  v.mouse[2] = Q;      // mouse.wheeldown: a trigger key holds Q
  v.chatKeys = 0;      // Alt+1..8
  v.preset = 2;        // Alt+1..6: refused by the chat keys
  v.toggle[3] = Alt1;  // WinLockMouse: a chat key
  v.chat[1] = std::string(50, 'x');
  v.chat[2] = " \r ";
  CKeyConfig c;
  const std::vector<SchemeRefusal> refused = ApplyScheme(c, 1, v);
  using Kind = SchemeRefusal::Kind;
  const struct {
    Kind kind;
    const char* value;
    int index;
    KeyUse use;
    int slot;
    KeyValue key;
  } expected[] = {
      {Kind::Preset, "preset", 2, KeyUse::QuickChatSet, 0, Alt1},
      {Kind::Key, "item.8", -1, KeyUse::HeroSkill, 0, Q},
      {Kind::Key, "toggle.WinLockMouse", -1, KeyUse::QuickChatSet, 0, Alt1},
      {Kind::Key, "mouse.wheeldown", -1, KeyUse::HeroSkill, 0, Q},
      {Kind::LongMessage, "chat.1", 1, KeyUse::None, -1, KEY_NONE},
      {Kind::LostMessage, "chat.2", 2, KeyUse::None, -1, KEY_NONE},
  };
  ASSERT_EQ(refused.size(), std::size(expected));
  for (size_t i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(refused[i].kind, expected[i].kind);
    EXPECT_EQ(refused[i].value, expected[i].value);
    EXPECT_EQ(refused[i].index, expected[i].index);
    ExpectConflict(refused[i].conflict, expected[i].use, expected[i].slot, expected[i].key);
  }
  // What was taken: the rest, the long message cut.
  KeyValue key;
  EXPECT_TRUE(c.GetHeroSkillKey(1, 0, key));
  EXPECT_EQ(key, Q);
  EXPECT_EQ(c.m_nQuickChatIndex[1], 0);
  EXPECT_EQ(c.m_nNumComboKeyIndex[1], -1);
  std::string text;
  c.GetQuickChatMsg(1, 1, text);
  EXPECT_EQ(text, std::string(CKeyConfig::kQuickChatMaxBytes, 'x'));
}

}  // namespace
