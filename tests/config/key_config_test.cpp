/*
 * Checks the key configuration through its setters, getters and conflict queries: defaults, slot
 * ranges, copying, and which key may be bound where. Most tests build a fresh CKeyConfig, bind
 * keys in one scheme and then ask for a second binding that must be accepted or refused. The last
 * argument of the single-key setters switches validation, so passing false plants a state that the
 * checks would otherwise reject. A scheme of -1 means the current one, which is 0 in a new
 * configuration. Only the copy test touches the shared live and edit configurations, and it resets
 * the live one before and after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/KeyConfig.h"
#include "config/test_configs.h"

namespace {

// A key value has the key code in its high byte and the modifiers in its low byte: 0x5102 is code
// 0x51 (Q) with the Ctrl bit 0x02, and 0x7204 is code 0x72 (F3) with the Alt bit 0x04.
constexpr KeyValue Q = 0x5100, W = 0x5700, A = 0x4100;
constexpr KeyValue CtrlQ = 0x5102, AltQ = 0x5104, Alt3 = 0x3304, AltF3 = 0x7204;

// A free remap: Src in the high half, Dest in the low half.
uint32_t Pair(KeyValue src, KeyValue dest) {
  // The cast comes before the shift so that the source key moves up in unsigned 32-bit arithmetic:
  // Pair(0x4100, 0x5100) gives 0x41005100.
  return static_cast<uint32_t>(src) << 16 | dest;
}
// A combination-key word: the first key in the low half, the second in the high half.
uint32_t Words(KeyValue low, KeyValue high) {
  // The order is the reverse of Pair: Words(0x1100, 0x1200) gives 0x12001100.
  return static_cast<uint32_t>(high) << 16 | low;
}

TEST(KeyConfigModel, NewConfigurationHoldsTheDefaults) {
  CKeyConfig config;
  EXPECT_FALSE(config.m_bEnable);
  EXPECT_EQ(config.m_nCurScheme, 0);
  EXPECT_EQ(config.m_nLastSaveTime, 0u);
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    KeyValue key = 0;
    uint32_t pair = 0, first = 0, second = 0;
    // Starts non-empty, so a getter that returned true without writing would fail the first
    // comparison with "".
    std::string text = "x";
    for (int slot = 0; slot < 6; ++slot) {
      EXPECT_TRUE(config.GetHeroSkillKey(s, slot, key));
      EXPECT_EQ(key, KEY_NONE);
      EXPECT_TRUE(config.GetItemKey(s, kItemVks[slot], key));
      EXPECT_EQ(key, KEY_NONE);
    }
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_TRUE(config.GetMouseKey(s, slot, key));
      EXPECT_EQ(key, KEY_NONE);
    }
    for (int slot = 0; slot < 5; ++slot) {
      EXPECT_TRUE(config.GetHotKey(s, slot, pair));
      // An unset remap holds the no-key value 0xFF00 in both halves, not zero.
      EXPECT_EQ(pair, 0xFF00FF00u);
    }
    for (int slot = 0; slot < 8; ++slot) {
      EXPECT_TRUE(config.GetQuickChatMsg(s, slot, text));
      EXPECT_EQ(text, "");
    }
    config.GetComboKey(s, first, second);
    EXPECT_EQ(first, 0xFF00FF00u);
    EXPECT_EQ(second, 0xFF00FF00u);
    // -1 means that no preset is on, whereas the chat keys have no off state and start with set 1.
    EXPECT_EQ(config.m_nNumComboKeyIndex[s], -1);
    EXPECT_EQ(config.m_nQuickChatIndex[s], 1);
    for (KeyValue toggle :
         {config.m_wShowFBloodKey[s], config.m_wShowEBloodKey[s], config.m_wHotkeyContrlKey[s],
          config.m_wWinLockMouseKey[s], config.m_wQuickChatKey[s]})
      EXPECT_EQ(toggle, KEY_NONE);
    EXPECT_FALSE(config.m_bDisableLWin[s] || config.m_bLockMouse[s] || config.m_bShowFBlood[s] ||
                 config.m_bShowEBlood[s] || config.m_bViewNoDrag[s] || config.m_bStartJSQ[s]);
    // The two chat-key sets end at Alt+8 (0x3804) and Alt+F8 (0x7704).
    EXPECT_EQ(config.ChatKeys(s, 0)[7], 0x3804);
    EXPECT_EQ(config.ChatKeys(s, 1)[7], 0x7704);
  }
  EXPECT_EQ(config.m_mapItemKey[0].size(), 6u);
  EXPECT_EQ(config.NumComboPreset(1)[5], 0x5804);
}

// Indexes just past either end must be refused without side effects: the output arguments keep
// their old values and the maps gain no entries.
TEST(KeyConfigModel, SlotKeysOutsideTheirRangeAreRefused) {
  CKeyConfig config;
  KeyValue key = 0x1234;
  uint32_t pair = 7;
  std::string text = "keep";
  EXPECT_FALSE(config.GetItemKey(0, 0, key));
  EXPECT_FALSE(config.SetItemKey(0, 0, Q, false));
  EXPECT_FALSE(config.SetItemKey(0, 0x66, Q, false));  // NUM6 is no item slot
  // Item slots are addressed by numpad key code, not by position; 0x67 is NUM7.
  EXPECT_TRUE(config.GetItemKey(0, 0x67, key));
  EXPECT_FALSE(config.GetHeroSkillKey(0, 6, key));
  EXPECT_FALSE(config.SetHeroSkillKey(0, -1, Q, false));
  EXPECT_FALSE(config.GetMouseKey(0, 3, key));
  EXPECT_FALSE(config.GetHotKey(0, 5, pair));
  EXPECT_FALSE(config.SetHotKey(0, 5, Pair(A, Q), false));
  EXPECT_FALSE(config.GetQuickChatMsg(0, 8, text));
  EXPECT_FALSE(config.SetQuickChatMsg(0, 8, "x"));
  // Valid preset indexes run from -1 (off) to 2, so 3 and -2 are the nearest values outside.
  EXPECT_FALSE(config.SetNumComboKeyIndex(0, 3));
  EXPECT_FALSE(config.SetNumComboKeyIndex(0, -2));
  EXPECT_FALSE(config.SetQuickChatIndex(0, 2));
  EXPECT_EQ(pair, 7u);
  EXPECT_EQ(text, "keep");
  // A lookup that inserted missing keys would make these maps grow past their fixed six and five
  // slots.
  EXPECT_EQ(config.m_mapItemKey[0].size(), 6u);
  EXPECT_EQ(config.m_mapHotKey[0].size(), 5u);
}

// The limit counts bytes: 50 are cut to the first 42, and exactly 42 pass unchanged.
TEST(KeyConfigModel, QuickChatMessagesKeepAtMost42Bytes) {
  CKeyConfig config;
  const std::string text50(50, 'x'), text42(42, 'y');
  std::string out;
  ASSERT_TRUE(config.SetQuickChatMsg(-1, 0, text50));
  config.GetQuickChatMsg(-1, 0, out);
  EXPECT_EQ(out, text50.substr(0, 42));
  ASSERT_TRUE(config.SetQuickChatMsg(-1, 7, text42));
  // Written through -1 and read through 0, which shows that -1 resolved to the current scheme.
  config.GetQuickChatMsg(0, 7, out);
  EXPECT_EQ(out, text42);
}

// The changes are spread over schemes 1 and 2 and the global fields, so a reset limited to the
// current scheme would fail.
TEST(KeyConfigModel, ResetClearsEverythingButTheProfilePath) {
  CKeyConfig config;
  config.m_strProfilePath = u"C:\\vela\\profile.ini";
  config.SetQuickChatMsg(2, 3, "hello");
  config.SetHeroSkillKey(1, 0, Q, true);
  config.m_bEnable = true;
  config.m_nCurScheme = 2;
  config.ResetToDefaults();
  EXPECT_TRUE(config.EqualSettings(CKeyConfig()));
  EXPECT_EQ(config.m_strProfilePath, u"C:\\vela\\profile.ini");
}

TEST(KeyConfigModel, CopyAndSyncGiveAnEqualConfiguration) {
  const CKeyConfig full = FullConfig();
  const CKeyConfig copy(full);
  EXPECT_TRUE(copy.EqualSettings(full));
  EXPECT_EQ(copy.m_strProfilePath, full.m_strProfilePath);

  // This object is shared by the whole process, so it is brought to a known state first and
  // cleaned up at the end for the tests that follow.
  CKeyConfig& live = CKeyConfig::GetLiveConfig();
  live.ResetToDefaults();
  live.Assign(full);
  CKeyConfig::GetEditConfig().SetQuickChatIndex(1, 0);  // a stale edit must not survive
  CKeyConfig::SyncEditFromLive();
  EXPECT_TRUE(CKeyConfig::GetEditConfig().EqualSettings(full));
  EXPECT_EQ(CKeyConfig::GetEditConfig().m_nNumComboKeyIndex[1], 2);
  EXPECT_EQ(CKeyConfig::GetEditConfig().m_nQuickChatIndex[1], 1);
  EXPECT_EQ(CKeyConfig::GetEditConfig().m_strProfilePath, u"/tmp/profile.ini");
  // Resetting keeps the profile path, so the path has to be cleared separately.
  live.ResetToDefaults();
  live.m_strProfilePath.clear();
}

// A copy is exact whatever the target held: the indices are not judged again against the
// target's own keys (which once refused the source's preset and left a stale toggle behind).
TEST(KeyConfigModel, AssignCopiesExactlyWhateverTheTargetHeld) {
  CKeyConfig source;
  // Preset 2 uses Alt+1 to Alt+6. The target's chat set 0 uses Alt+1 to Alt+8, so going through
  // the validating setter during the copy would refuse the preset.
  ASSERT_TRUE(source.SetNumComboKeyIndex(0, 2));
  CKeyConfig target;
  ASSERT_TRUE(target.SetQuickChatIndex(0, 0));
  target.Assign(source);
  EXPECT_EQ(target.m_nNumComboKeyIndex[0], 2);
  EXPECT_EQ(target.m_nQuickChatIndex[0], 1);

  CKeyConfig source2;
  ASSERT_TRUE(source2.SetNumComboKeyIndex(0, 0));
  CKeyConfig target2;
  // Alt+Q belongs to preset 0, so this toggle would block the source's preset if the copy checked
  // it against the target's old keys.
  target2.SetShowFBloodKey(0, AltQ, false);
  target2.Assign(source2);
  EXPECT_EQ(target2.m_nNumComboKeyIndex[0], 0);
  EXPECT_EQ(target2.m_wShowFBloodKey[0], KEY_NONE);
  EXPECT_TRUE(target2.EqualSettings(source2));

  const CKeyConfig full = FullConfig();
  CKeyConfig target3;
  target3.SetHeroSkillKey(0, 0, AltQ, false);
  target3.Assign(full);
  EXPECT_TRUE(target3.EqualSettings(full)) << target3.FirstDifference(full);
  // Self-assignment must leave the values intact, so nothing may be cleared before it is read.
  target3.Assign(target3);
  EXPECT_TRUE(target3.EqualSettings(full));
}

// Only the low three modifier bits count: 0x5108 equals 0x5100 because 0x08 is ignored, while
// 0x5101 differs by the Shift bit.
TEST(KeyConflicts, IsSameKeyComparesCodeAndTheThreeModifiers) {
  EXPECT_TRUE(CKeyConfig::IsSameKey(0x5100, 0x5108));
  EXPECT_TRUE(CKeyConfig::IsSameKey(0x5106, 0x51F6));
  EXPECT_FALSE(CKeyConfig::IsSameKey(0x5100, 0x5101));
  EXPECT_FALSE(CKeyConfig::IsSameKey(0x5100, 0x5200));
  EXPECT_TRUE(CKeyConfig::IsSameKey(0xABCD5100, 0x5100));  // only the low 16 bits count
}

TEST(KeyConflicts, AKeyTriggersOnlyOneSlotOfAScheme) {
  CKeyConfig c;
  ASSERT_TRUE(c.SetHeroSkillKey(-1, 0, Q, true));
  EXPECT_FALSE(c.SetHeroSkillKey(-1, 1, Q, true));
  // Q | 0x08 is 0x5108, the same key as the one held. The setter reports success but keeps 0x5100.
  EXPECT_TRUE(c.SetHeroSkillKey(-1, 0, Q | 0x08, true));  // re-entering the slot's own key
  KeyValue held = 0;
  c.GetHeroSkillKey(-1, 0, held);
  EXPECT_EQ(held, Q);  // ... stores nothing
  EXPECT_TRUE(c.SetHeroSkillKey(-1, 1, CtrlQ, true));
  // Another scheme is independent, whichever scheme is current.
  EXPECT_TRUE(c.SetHeroSkillKey(1, 1, Q, true));
  c.m_nCurScheme = 1;
  // Accepted because slot 0 of scheme 0 already holds Q; the item setter below is another slot and
  // is refused.
  EXPECT_TRUE(c.SetHeroSkillKey(0, 0, Q, true));
  EXPECT_FALSE(c.SetItemKey(0, 0x67, Q, true));
  EXPECT_TRUE(c.SetItemKey(2, 0x67, Q, true));
  EXPECT_EQ(c.FindKeyConflict(0, Q).use, KeyUse::HeroSkill);
  EXPECT_EQ(c.FindKeyConflict(0, Q).slot, 0);
}

// Runs the nine kinds of trigger binding against each other in both orders, 72 pairs, so a setter
// that forgets to check one kind is caught by name.
TEST(KeyConflicts, EveryTriggerKeyRefusesItsKeyInEverySetter) {
  struct Binding {
    const char* name;
    KeyUse use;
    bool (*bind)(CKeyConfig&, KeyValue);
  };
  // Each function puts the key in the half that triggers: the low half of a remap, and the high
  // half of the second combination word (Key_D).
  const Binding bindings[] = {
      {"hero", KeyUse::HeroSkill,
       [](CKeyConfig& c, KeyValue k) { return c.SetHeroSkillKey(0, 3, k, true); }},
      {"item", KeyUse::Item,
       [](CKeyConfig& c, KeyValue k) { return c.SetItemKey(0, 0x61, k, true); }},
      {"remap dest", KeyUse::HotKeyDest,
       [](CKeyConfig& c, KeyValue k) { return c.SetHotKey(0, 2, Pair(A, k), true); }},
      {"combo D", KeyUse::ComboKeyD,
       [](CKeyConfig& c, KeyValue k) { return c.SetComboKey(0, true, 0, Words(KEY_NONE, k)); }},
      {"fblood", KeyUse::ShowFBlood,
       [](CKeyConfig& c, KeyValue k) { return c.SetShowFBloodKey(0, k, true); }},
      {"eblood", KeyUse::ShowEBlood,
       [](CKeyConfig& c, KeyValue k) { return c.SetShowEBloodKey(0, k, true); }},
      {"contrl", KeyUse::HotkeyContrl,
       [](CKeyConfig& c, KeyValue k) { return c.SetHotkeyContrlKey(0, k, true); }},
      {"lockmouse", KeyUse::WinLockMouse,
       [](CKeyConfig& c, KeyValue k) { return c.SetWinLockMouseKey(0, k, true); }},
      {"chatkey", KeyUse::QuickChatKey,
       [](CKeyConfig& c, KeyValue k) { return c.SetQuickChatKey(0, k, true); }},
  };
  for (const Binding& held : bindings) {
    for (const Binding& next : bindings) {
      if (&held == &next) continue;
      SCOPED_TRACE(std::string(held.name) + " then " + next.name);
      CKeyConfig c;
      // Ctrl+W is bound first. The second setter must refuse it yet accept plain W, which shows
      // that modifiers are part of the comparison.
      ASSERT_TRUE(held.bind(c, W | KEYMOD_CTRL));
      EXPECT_FALSE(next.bind(c, W | KEYMOD_CTRL));
      EXPECT_EQ(c.FindKeyConflict(0, W | KEYMOD_CTRL).use, held.use);
      EXPECT_TRUE(next.bind(c, W));
    }
  }
  // Mouse keys, remap Src halves and Key_A..Key_C are no trigger keys.
  CKeyConfig c;
  // IsKeyFree looks at trigger keys only, so it still answers true for Q here, although the
  // setters do refuse a key held by a mouse slot.
  ASSERT_TRUE(c.SetMouseKey(0, 1, Q, true));
  ASSERT_TRUE(c.SetHotKey(0, 0, Pair(W, A), true));
  ASSERT_TRUE(c.SetComboKey(0, true, Words(0x3100, 0x3200), Words(0x3300, 0x3400)));
  for (KeyValue key : {Q, W, KeyValue(0x3100), KeyValue(0x3200), KeyValue(0x3300)})
    EXPECT_TRUE(c.IsKeyFree(key, 0)) << key;
  // 0x3400 is Key_D, the one trigger among the four combination keys, so it blocks even a mouse
  // slot.
  EXPECT_FALSE(c.IsKeyFree(0x3400, 0));
  EXPECT_FALSE(c.SetMouseKey(0, 0, 0x3400, true));
}

TEST(KeyConflicts, ClearKeysAndEnterAreNeverFree) {
  // Backspace, Delete and Enter stay reserved whatever modifiers are held with them.
  for (KeyValue code : {0x08, 0x2E, 0x0D}) {
    for (KeyValue mods : {0, 2, 4, 6, 7}) {
      const KeyValue key = MakeKey(static_cast<uint8_t>(code), mods);
      SCOPED_TRACE(key);
      CKeyConfig c;
      EXPECT_FALSE(c.IsKeyFree(key, 0));
      EXPECT_FALSE(c.SetHeroSkillKey(0, 0, key, true));
      EXPECT_FALSE(c.SetMouseKey(0, 0, key, true));
      EXPECT_FALSE(c.SetQuickChatKey(0, key, true));
      EXPECT_EQ(c.FindKeyConflict(0, key).use, KeyUse::Reserved);
    }
  }
  CKeyConfig c;
  EXPECT_FALSE(c.IsKeyFree(KEY_NONE, 0));
  // A key byte of 0xFF means no key even when modifier bits are set, here Ctrl and Alt.
  EXPECT_FALSE(c.IsKeyFree(0xFF06, 0));
  c.SetHeroSkillKey(0, 0, Q, false);
  EXPECT_FALSE(c.SetHeroSkillKey(0, 0, KEY_NONE, true));  // clearing needs validation off
  EXPECT_TRUE(c.SetHeroSkillKey(0, 0, KEY_NONE, false));
}

TEST(KeyConflicts, ChatKeySetFollowsTheQuickChatIndex) {
  CKeyConfig c;
  // A new configuration uses chat set 1, the Alt+F keys, so Alt+F3 is taken while Alt+3 is free.
  EXPECT_FALSE(c.SetHeroSkillKey(-1, 0, AltF3, true));
  EXPECT_EQ(c.FindKeyConflict(-1, AltF3).use, KeyUse::QuickChatSet);
  // For a chat set, slot is the index of the set and not the position of the key in it.
  EXPECT_EQ(c.FindKeyConflict(-1, AltF3).slot, 1);
  EXPECT_TRUE(c.SetHeroSkillKey(-1, 0, Alt3, true));
  EXPECT_FALSE(c.SetQuickChatIndex(-1, 0));  // Alt+3 is bound now
  EXPECT_TRUE(c.SetHeroSkillKey(-1, 0, KEY_NONE, false));
  EXPECT_TRUE(c.SetQuickChatIndex(-1, 0));
  EXPECT_FALSE(c.SetHeroSkillKey(-1, 1, Alt3, true));
  EXPECT_TRUE(c.SetHeroSkillKey(-1, 1, AltF3, true));
  EXPECT_FALSE(c.SetQuickChatIndex(-1, 1));  // Alt+F3 is bound now
}

TEST(KeyConflicts, PresetAndChatSetExcludeEachOtherAndBoundKeys) {
  CKeyConfig c;
  ASSERT_TRUE(c.SetQuickChatIndex(-1, 0));
  // Preset 2 shares Alt+1 to Alt+6 with chat set 0. Preset 1 consists of letter keys, so it can be
  // on beside that set.
  EXPECT_FALSE(c.SetNumComboKeyIndex(-1, 2));
  EXPECT_TRUE(c.SetNumComboKeyIndex(-1, 1));
  EXPECT_TRUE(c.SetQuickChatIndex(-1, 1));
  EXPECT_TRUE(c.SetNumComboKeyIndex(-1, 2));
  EXPECT_FALSE(c.SetQuickChatIndex(-1, 0));
  EXPECT_TRUE(c.SetNumComboKeyIndex(-1, -1));
  EXPECT_TRUE(c.SetQuickChatIndex(-1, 0));

  // Any trigger key on one of preset 0's keys refuses the preset.
  for (KeyValue key : {0x5104, 0x5704, 0x4504, 0x5204, 0x4404, 0x4604}) {
    // Validation is off, so the key is stored unchecked and the refusal has to come from the
    // preset setter. The remap word has only its low half filled, which is the Dest.
    const std::pair<const char*, bool (*)(CKeyConfig&, KeyValue)> binders[] = {
        {"hero", [](CKeyConfig& k, KeyValue v) { return k.SetHeroSkillKey(0, 5, v, false); }},
        {"item", [](CKeyConfig& k, KeyValue v) { return k.SetItemKey(0, 0x62, v, false); }},
        {"remap", [](CKeyConfig& k, KeyValue v) { return k.SetHotKey(0, 1, v, false); }},
        {"combo",
         [](CKeyConfig& k, KeyValue v) { return k.SetComboKey(0, false, 0, uint32_t(v) << 16); }},
        {"toggle", [](CKeyConfig& k, KeyValue v) { return k.SetWinLockMouseKey(0, v, false); }},
    };
    for (const auto& [name, bind] : binders) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(key));
      CKeyConfig d;
      bind(d, key);
      EXPECT_FALSE(d.SetNumComboKeyIndex(0, 0));
      EXPECT_EQ(d.m_nNumComboKeyIndex[0], -1);
    }
  }
  // While a preset is on, its keys cannot be bound, item slots included.
  CKeyConfig p;
  ASSERT_TRUE(p.SetNumComboKeyIndex(0, 1));
  // 0x5A04 is Alt+Z, a key of preset 1; plain Z (0x5A00) stays available.
  EXPECT_FALSE(p.SetItemKey(0, 0x67, 0x5A04, true));
  EXPECT_EQ(p.FindKeyConflict(0, 0x5A04).use, KeyUse::NumComboPreset);
  EXPECT_EQ(p.FindKeyConflict(0, 0x5A04).slot, 1);
  EXPECT_TRUE(p.SetItemKey(0, 0x67, 0x5A00, true));
}

TEST(KeyConflicts, RemapAndComboSettersLookAtTheirTriggerHalfOnly) {
  CKeyConfig c;
  ASSERT_TRUE(c.SetHotKey(0, 0, Pair(A, Q), true));
  EXPECT_TRUE(c.SetHotKey(0, 0, Pair(W, Q), true));  // same Dest: accepted, nothing stored
  uint32_t pair = 0;
  c.GetHotKey(0, 0, pair);
  EXPECT_EQ(pair, Pair(A, Q));
  EXPECT_TRUE(c.SetHotKey(0, 1, Pair(Q, W), true));  // Src Q is not tested

  ASSERT_TRUE(c.SetComboKey(0, true, Words(0x1100, 0x1200), Words(0x4100, 0x7000)));
  // Key_D is 0x7000 as before, so this counts as re-entering the slot's own key: it succeeds, and
  // the old Key_A to Key_C stay.
  EXPECT_TRUE(c.SetComboKey(0, true, Words(0x1200, 0x1100), Words(0x4200, 0x7000)));
  uint32_t first = 0, second = 0;
  c.GetComboKey(0, first, second);
  EXPECT_EQ(first, Words(0x1100, 0x1200));
  EXPECT_EQ(second, Words(0x4100, 0x7000));
  EXPECT_FALSE(c.SetComboKey(0, true, 0, Words(0, W)));  // W is remap 1's Dest
}

TEST(KeyConflicts, IsVkInUseLooksAtWhatTheHostApplies) {
  // The cases bind without validation, and a fresh configuration is built for each, so no binding
  // carries over. Modifier bits never make Shift used, and a remap counts through its Src only
  // when a Dest is set.
  const struct {
    const char* name;
    void (*setup)(CKeyConfig&);
    uint8_t vk;
    bool used;
  } cases[] = {
      {"nothing bound", [](CKeyConfig&) {}, 0x10, false},
      {"mouse wheel on Shift", [](CKeyConfig& c) { c.SetMouseKey(-1, 0, 0x1000, false); }, 0x10,
       true},
      {"Ctrl+Shift counts", [](CKeyConfig& c) { c.SetHeroSkillKey(-1, 2, 0x1002, false); }, 0x10,
       true},
      {"Shift bit does not", [](CKeyConfig& c) { c.SetHeroSkillKey(-1, 2, 0x5103, false); }, 0x10,
       false},
      {"remap Dest Shift, Src A", [](CKeyConfig& c) { c.SetHotKey(-1, 0, Pair(A, 0x1000), false); },
       0x10, false},
      {"remap Src Shift", [](CKeyConfig& c) { c.SetHotKey(-1, 0, Pair(0x1000, A), false); }, 0x10,
       true},
      {"remap Src Shift, no Dest",
       [](CKeyConfig& c) { c.SetHotKey(-1, 0, Pair(0x1000, KEY_NONE), false); }, 0x10, false},
      {"item Caps", [](CKeyConfig& c) { c.SetItemKey(-1, 0x68, 0x1400, false); }, 0x14, true},
      {"item Caps hidden by preset",
       [](CKeyConfig& c) {
         // The active preset replaces the item keys, so Caps Lock in the item slot is no longer
         // applied.
         c.SetItemKey(-1, 0x68, 0x1400, false);
         c.SetNumComboKeyIndex(-1, 0);
       },
       0x14, false},
      {"preset 1 has A",
       [](CKeyConfig& c) {
         // Plain Q does not block preset 1, since its key is Alt+Q; the preset then brings in
         // Alt+A, code 0x41.
         c.SetItemKey(-1, 0x67, Q, false);
         c.SetNumComboKeyIndex(-1, 1);
       },
       0x41, true},
      {"combo D", [](CKeyConfig& c) { c.SetComboKey(-1, false, 0, Words(0, 0x1400)); }, 0x14, true},
      {"combo A", [](CKeyConfig& c) { c.SetComboKey(-1, false, 0x1400, Words(0, Q)); }, 0x14,
       false},
      {"toggle eblood", [](CKeyConfig& c) { c.SetShowEBloodKey(-1, 0x1404, false); }, 0x14, true},
      {"toggle quick chat", [](CKeyConfig& c) { c.SetQuickChatKey(-1, 0x1400, false); }, 0x14,
       true},
      {"another scheme", [](CKeyConfig& c) { c.SetMouseKey(2, 0, 0x1000, false); }, 0x10, false},
      {"chat keys do not count", [](CKeyConfig& c) { c.SetQuickChatIndex(-1, 0); }, 0x31, false},
      {"no key byte 0xFF", [](CKeyConfig& c) { c.SetHeroSkillKey(-1, 0, 0xFF00, false); }, 0xFF,
       false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    CKeyConfig c;
    tc.setup(c);
    EXPECT_EQ(c.IsVkInUse(tc.vk), tc.used);
  }
}

// A key that a mouse slot holds is refused for every other slot and keeps a preset or chat-key
// set that holds it from being switched on; copies take such states as they are. (Caught: a
// hero key on a mouse key was accepted and the next load dropped the mouse key.)
TEST(KeyConflicts, MouseKeysAreTakenForNewBindings) {
  CKeyConfig c;
  ASSERT_TRUE(c.SetMouseKey(0, 0, 0x5700, true));
  // A mouse slot takes this key because no trigger holds it, but from now on it keeps preset 0
  // from being switched on.
  ASSERT_TRUE(c.SetMouseKey(0, 1, 0x5104, true));  // Alt+Q, a key of presets 0 and 1
  ASSERT_TRUE(c.SetMouseKey(0, 2, 0x3104, true));  // Alt+1, a digit chat key
  EXPECT_FALSE(c.SetHeroSkillKey(0, 1, 0x5700, true));
  EXPECT_FALSE(c.SetItemKey(0, 0x67, 0x5700, true));
  // Only the Dest half, 0x5700, clashes with the mouse slot; the Src is A.
  EXPECT_FALSE(c.SetHotKey(0, 0, 0x41005700, true));
  EXPECT_FALSE(c.SetComboKey(0, true, 0, 0x57000000));
  EXPECT_FALSE(c.SetShowFBloodKey(0, 0x5700, true));
  EXPECT_FALSE(c.SetNumComboKeyIndex(0, 0));
  EXPECT_FALSE(c.SetQuickChatIndex(0, 0));
  EXPECT_EQ(c.FindKeyConflict(0, 0x5700).use, KeyUse::MouseKey);
  EXPECT_EQ(c.FindKeyConflict(0, 0x5700).slot, 0);
  EXPECT_TRUE(c.SetHeroSkillKey(1, 1, 0x5700, true));  // another scheme

  CKeyConfig older;  // as a file written before the rule holds it
  older.SetMouseKey(0, 2, 0x3104, false);
  // Written straight to the field, because SetQuickChatIndex would refuse set 0 while the mouse
  // slot holds Alt+1.
  older.m_nQuickChatIndex[0] = 0;
  CKeyConfig copy(older);
  EXPECT_TRUE(copy.EqualSettings(older));
}

}  // namespace
