/*
 * Checks the byte table that a configuration builds for its current scheme: field offsets, the
 * zeros for unset or incomplete bindings, and the packing of chat messages. Tests compare a whole
 * built table with an expected one, or read single fields at fixed offsets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/RuntimeKeyTable.h"
#include "config/test_configs.h"

namespace {

using Table = std::vector<unsigned char>;

Table Build(const CKeyConfig& config) {
  // Filled with 0xCC so that a byte the builder leaves unwritten cannot pass for a zero.
  Table table(keytable::kSize, 0xCC);
  config.BuildRuntimeKeyTable(table.data());
  return table;
}

// The table of a default configuration; tests change the fields they expect to differ.
Table DefaultTable() {
  Table table(keytable::kSize, 0);
  // Bytes 0x7E and 0x04 form the little-endian number 0x047E, which is 1150.
  table[0] = 0x7E;
  table[1] = 0x04;
  table[36] = 1;
  return table;
}

TEST(RuntimeKeyTable, DefaultConfiguration) {
  CKeyConfig config;
  EXPECT_EQ(Build(config), DefaultTable());
  config.m_bEnable = true;
  Table expected = DefaultTable();
  // Enabling sets the top bit of the 32-bit word at offset 4, which lies in byte 7.
  expected[7] = 0x80;
  EXPECT_EQ(Build(config), expected);
}

TEST(RuntimeKeyTable, EveryFieldOfTheCurrentSchemeAtItsOffset) {
  CKeyConfig config = FullConfig();  // scheme 1 current: Ctrl keys, preset 2 active
  // The builder follows m_nCurScheme, so values of scheme 1 must not appear.
  config.m_nCurScheme = 2;           // Ctrl+Alt keys, no preset, chat set 0
  const Table table = Build(config);
  using namespace keytable;
  EXPECT_EQ(Read32(table.data(), 0), 1150u);
  EXPECT_EQ(Read32(table.data(), 4), 0x80000000u | 0x01 | 0x02 | 0x04 | 0x10);
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(Read16(table.data(), 8 + 2 * slot), MakeKey('Q' - slot, 6));
    EXPECT_EQ(Read16(table.data(), 20 + 2 * slot), MakeKey('A' + slot, 6));
  }
  EXPECT_EQ(Read16(table.data(), 32), MakeKey('Y', 6));
  EXPECT_EQ(Read16(table.data(), 34), MakeKey('U', 6));
  EXPECT_EQ(table[36], 0);
  EXPECT_EQ(Read32(table.data(), 40), Pair(0x4100, MakeKey('1', 6)));
  // Remap 4 lies at 40 + 4 * 4 = 56.
  EXPECT_EQ(Read32(table.data(), 56), 0u);  // remap 4 has no Src
  EXPECT_EQ(Read32(table.data(), 80), Words(0x1100, 0x1200));
  EXPECT_EQ(Read32(table.data(), 84), Words(0x7500, 0x7400));
  EXPECT_EQ(Read16(table.data(), 1136), 0x1000);
  EXPECT_EQ(Read16(table.data(), 1138), 0);
  EXPECT_EQ(Read16(table.data(), 1140), 0x2006);
  EXPECT_EQ(Read16(table.data(), 1142), MakeKey(0x13, 6));
  EXPECT_EQ(Read16(table.data(), 1144), MakeKey(0x91, 6));
  EXPECT_EQ(Read16(table.data(), 1146), 0);
  EXPECT_EQ(Read16(table.data(), 1148), MakeKey(0xC0, 6));
  const std::string message = "集合 20 <&>";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&table[112])), message);
  // Every byte that no field names stays 0.
  for (size_t offset : {37, 38, 39, 60, 79, 88, 111, 1135}) EXPECT_EQ(table[offset], 0) << offset;
}

TEST(RuntimeKeyTable, PresetReplacesTheItemKeys) {
  CKeyConfig config;
  // Plain A must give way to the preset's keys.
  config.SetItemKey(-1, 0x67, 0x4100, false);
  ASSERT_TRUE(config.SetNumComboKeyIndex(-1, 0));
  const Table table = Build(config);
  const KeyValue preset[] = {0x5104, 0x5704, 0x4504, 0x5204, 0x4404, 0x4604};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(keytable::Read16(table.data(), 20 + 2 * i), preset[i]);
}

TEST(RuntimeKeyTable, IncompleteRemapsAndCombinationsStayZero) {
  CKeyConfig config;
  // One missing half zeroes the whole remap, and a missing Key_D the whole combination.
  config.SetHotKey(-1, 0, Pair(KEY_NONE, 0x4100), false);
  config.SetHotKey(-1, 1, Pair(0x4200, 0xFF06), false);
  config.SetComboKey(-1, false, Words(0x4100, 0x4200), Words(0x4300, KEY_NONE));
  config.SetHeroSkillKey(-1, 0, 0xFFFF, false);
  EXPECT_EQ(Build(config), DefaultTable());
}

TEST(RuntimeKeyTable, MessagesArePackedAndCut) {
  CKeyConfig config;
  const std::string longText(50, 'L');
  config.SetQuickChatMsg(-1, 0, "hi");
  config.SetQuickChatMsg(-1, 2, longText);
  config.SetQuickChatMsg(-1, 7, "end");
  Table expected = DefaultTable();
  std::string area = "hi";
  area += '\0';
  area += '\0';
  // The stored 42 bytes are cut to 41, leaving room for the terminator.
  area += longText.substr(0, 41);
  // One zero ends message 2 and four stand for the empty messages 3 to 6, so "end" starts at
  // offset 162.
  area += std::string(5, '\0');
  area += "end";
  std::copy(area.begin(), area.end(), expected.begin() + 112);
  EXPECT_EQ(Build(config), expected);
}

}  // namespace
