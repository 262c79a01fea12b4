// Every table that says something per option, toggle hotkey, item slot or mouse slot has one
// entry per row of the field tables, in the same order: each entry is checked against the
// row it belongs to (by the field it edits or names), not by counting.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "config/KeyConfigFields.h"
#include "config/KeyUseText.h"
#include "config/RuntimeKeyTable.h"
#include "ui/KeySlots.h"

namespace {

constexpr KeyValue Q = 0x5100;

TEST(FieldTables, OptionRowsDriveTheModelTheFlagsAndTheirBoxes) {
  std::set<int> boxes;
  for (size_t row = 0; row < kOptionCount; ++row) {
    SCOPED_TRACE(kOptionFields[row].name);
    const OptionField& option = kOptionFields[row];
    EXPECT_TRUE(boxes.insert(option.box).second);
    // The row's member is its flag bit in the runtime table, and a difference the model sees.
    CKeyConfig c;
    (c.*option.field)[c.m_nCurScheme] = true;
    unsigned char table[CKeyConfig::kRuntimeKeyTableSize];
    c.BuildRuntimeKeyTable(table);
    EXPECT_EQ(keytable::Read32(table, keytable::kFlags), 1u << row);
    EXPECT_EQ(c.FirstDifference(CKeyConfig()), "the options of scheme 0");
    c.ResetToDefaults();
    EXPECT_FALSE((c.*option.field)[0]);
  }
}

TEST(FieldTables, ToggleRowsDriveTheModelTheTableTheWordsAndTheBoxes) {
  ASSERT_EQ(kToggleKeyBoxes.size(), kToggleCount);
  std::set<size_t> offsets;
  for (size_t row = 0; row < kToggleCount; ++row) {
    const ToggleField& toggle = kToggleFields[row];
    SCOPED_TRACE(toggle.element);
    EXPECT_EQ(ToggleRow(toggle.use), row);
    EXPECT_TRUE(offsets.insert(toggle.tableOffset).second);
    // The box of the advanced page edits this row and is the row's own control.
    EXPECT_EQ(kToggleKeyBoxes[row].id, toggle.box);
    EXPECT_EQ(kToggleKeyBoxes[row].slot.kind, SlotKind::Toggle);
    EXPECT_EQ(kToggleKeyBoxes[row].slot.slot, static_cast<int>(row));
    EXPECT_EQ(SlotUse(kToggleKeyBoxes[row].slot).use, toggle.use);

    // The setter of the row stores into the row's member; the model finds it there, the
    // runtime table has it at the row's offset, and the words name the row.
    CKeyConfig c;
    ASSERT_TRUE((c.*toggle.set)(0, Q, true));
    EXPECT_EQ((c.*toggle.field)[0], Q);
    const KeyConflict use = c.FindKeyConflict(0, Q);
    EXPECT_EQ(use.use, toggle.use);
    EXPECT_TRUE(c.IsVkInUse(0x51));
    EXPECT_EQ(c.FirstDifference(CKeyConfig()), "the toggle hotkeys of scheme 0");
    unsigned char table[CKeyConfig::kRuntimeKeyTableSize];
    c.BuildRuntimeKeyTable(table);
    EXPECT_EQ(keytable::Read16(table, toggle.tableOffset), Q);
    const KeyUseText text = DescribeKeyUse(c, 0, use);
    EXPECT_EQ(text.stringId, toggle.useString);
    EXPECT_NE(text.keys.find(toggle.element), std::string::npos);
    EXPECT_NE(text.keys.find(toggle.english), std::string::npos);
    c.ResetToDefaults();
    EXPECT_EQ((c.*toggle.field)[0], KEY_NONE);
  }
}

TEST(FieldTables, ItemAndMouseRowsAreTheSlotsOfTheModelAndOfThePage) {
  CKeyConfig c;
  std::vector<KeyBox> items, mice;
  for (const KeyBox& box : kBasicKeyBoxes) {
    if (box.slot.kind == SlotKind::Item) items.push_back(box);
    if (box.slot.kind == SlotKind::Mouse) mice.push_back(box);
  }
  ASSERT_EQ(items.size(), kItemSlotCount);
  for (size_t row = 0; row < kItemSlotCount; ++row) {
    const ItemSlotField& item = kItemSlotFields[row];
    SCOPED_TRACE(item.digit);
    EXPECT_EQ(c.ItemSlotVk(static_cast<int>(row)), item.vk);
    EXPECT_EQ(items[row].id, item.box);
    EXPECT_EQ(items[row].slot.slot, item.vk);
    // Its keypad key is the digit (NUM7 is 0x67), and row `row` of the runtime table.
    EXPECT_EQ(std::string(1, static_cast<char>('0' + item.vk - 0x60)), item.digit);
    CKeyConfig one;
    ASSERT_TRUE(one.SetItemKey(0, item.vk, Q, true));
    unsigned char table[CKeyConfig::kRuntimeKeyTableSize];
    one.BuildRuntimeKeyTable(table);
    EXPECT_EQ(keytable::Read16(table, keytable::kItemKeys + 2 * row), Q);
  }
  ASSERT_EQ(mice.size(), kMouseSlotCount);
  for (size_t row = 0; row < kMouseSlotCount; ++row) {
    const MouseSlotField& mouse = kMouseSlotFields[row];
    SCOPED_TRACE(mouse.name);
    EXPECT_EQ(mice[row].id, mouse.box);
    EXPECT_EQ(mice[row].slot.slot, static_cast<int>(row));
    const KeyUseText text = DescribeKeyUse(c, 0, {KeyUse::MouseKey, static_cast<int>(row)});
    EXPECT_EQ(text.stringId, mouse.useString);
    EXPECT_EQ(text.keys, mouse.english);
  }
}

}  // namespace
