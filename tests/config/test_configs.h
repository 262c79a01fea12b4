// Configurations and helpers shared by the configuration tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "config/KeyConfig.h"

constexpr int kItemVks[] = {0x67, 0x68, 0x64, 0x65, 0x61, 0x62};

// A free remap: Src in the high half, Dest in the low half.
inline uint32_t Pair(KeyValue src, KeyValue dest) {
  return static_cast<uint32_t>(src) << 16 | dest;
}
// A combination-key word: the first key in the low half, the second in the high half.
inline uint32_t Words(KeyValue low, KeyValue high) {
  return static_cast<uint32_t>(high) << 16 | low;
}

// A configuration with something in every field of every scheme, built through the setters.
inline CKeyConfig FullConfig() {
  CKeyConfig c;
  c.m_bEnable = true;
  c.m_nCurScheme = 1;
  c.m_nLastSaveTime = 4000000000u;
  c.m_strProfilePath = u"/tmp/profile.ini";
  for (int s = 0; s < 3; ++s) {
    const KeyValue mod = static_cast<KeyValue>(s == 0   ? 0
                                               : s == 1 ? KEYMOD_CTRL
                                                        : KEYMOD_CTRL | KEYMOD_ALT);
    for (int slot = 0; slot < 6; ++slot) {
      EXPECT_TRUE(c.SetHeroSkillKey(s, slot, MakeKey('Q' - slot, mod), true));
      EXPECT_TRUE(c.SetItemKey(s, kItemVks[slot], MakeKey('A' + slot, mod), true));
    }
    EXPECT_TRUE(c.SetMouseKey(s, 0, 0x1000, true));
    EXPECT_TRUE(c.SetMouseKey(s, 2, MakeKey(0x20, mod), true));
    EXPECT_TRUE(c.SetHotKey(s, 0, Pair(MakeKey('A'), MakeKey('1', mod)), true));
    EXPECT_TRUE(c.SetHotKey(s, 4, Pair(KEY_NONE, MakeKey('2', mod)), true));
    EXPECT_TRUE(c.SetComboKey(s, true, Words(0x1100, 0x1200), Words(0x7500, 0x7400)));
    EXPECT_TRUE(c.SetShowFBloodKey(s, MakeKey('Y', mod), true));
    EXPECT_TRUE(c.SetShowEBloodKey(s, MakeKey('U', mod), true));
    EXPECT_TRUE(c.SetHotkeyContrlKey(s, MakeKey(0x91, mod), true));
    EXPECT_TRUE(c.SetWinLockMouseKey(s, MakeKey(0x13, mod), true));
    EXPECT_TRUE(c.SetQuickChatKey(s, MakeKey(0xC0, mod), true));
    c.m_bDisableLWin[s] = s != 0;
    c.m_bLockMouse[s] = s != 1;
    c.m_bShowFBlood[s] = true;
    c.m_bViewNoDrag[s] = s == 2;
    c.m_bStartJSQ[s] = s == 1;
    for (int slot = 0; slot < 8; slot += 2)
      c.SetQuickChatMsg(s, slot, "集合 " + std::to_string(s * 10 + slot) + " <&>");
  }
  // Messages the file must keep byte for byte: markup, Chinese, blanks, a line break.
  c.SetQuickChatMsg(0, 1, "  a < b && c > d \"'  ");
  c.SetQuickChatMsg(0, 3, "大家好，我是新手\n请多关照");
  // Scheme 1: preset 2 (Alt+1..Alt+6) with the Alt+F chat set; scheme 2: Alt+1..8 chat keys.
  EXPECT_TRUE(c.SetNumComboKeyIndex(1, 2));
  EXPECT_TRUE(c.SetQuickChatIndex(2, 0));
  EXPECT_TRUE(c.SetNumComboKeyIndex(0, 1));
  return c;
}
