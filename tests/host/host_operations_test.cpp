/*
 * Calls the module's host-facing operations directly on the one helper object of the process:
 * loading a key file, switching remapping on or off, and handing out and taking back the key
 * table. The helper outlives a test, so the fixture first loads a file that does not exist yet,
 * which resets the live configuration and makes that path the target of later saves. The tests
 * then compare the returned result with the live configuration, a freshly taken table and the file
 * on disk, since these can disagree when a save fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "config/RuntimeKeyTable.h"
#include "host/KeyforgeHelperImpl.h"
#include "keys/KeyText.h"
#include "platform/file_testing.h"
#include "support/temp_folder.h"

namespace {

using Table = std::vector<unsigned char>;

std::u16string Wide(const std::string& utf8) {
  return Utf8ToWide(utf8);
}
// The cast copies nothing: the pointer is good only while `text` lives and stays unmodified.
const KfWideChar* Host(const std::u16string& text) {
  return reinterpret_cast<const KfWideChar*>(text.c_str());
}

class HostOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start every test from a missing file: the live configuration holds the defaults.
    EXPECT_FALSE(helper_.LoadUserConfig(Host(path_), nullptr));
  }
  // Each call takes a new snapshot; editing it changes nothing in the helper until it goes through
  // ApplyKeyTable.
  Table KeyTable() {
    Table table(keytable::kSize);
    EXPECT_TRUE(helper_.GetKeyTable(table.data()));
    return table;
  }

  // Members are initialized in this order, and the later ones read the earlier: live_ needs
  // helper_, file_ needs folder_, path_ needs file_.
  CKeyforgeHelperImpl& helper_ = CKeyforgeHelperImpl::Instance();
  CKeyConfig& live_ = *helper_.m_pConfig;
  TempFolder folder_;
  std::string file_ = folder_.File("user.xml");
  std::u16string path_ = Wide(file_);
};

TEST_F(HostOperations, LoadReadsTheFileAndRemembersItsPath) {
  CKeyConfig saved;
  saved.SetHeroSkillKey(0, 0, 0x5100, false);
  saved.m_bEnable = true;
  ASSERT_TRUE(SaveKeyFile(saved, SystemName(file_).c_str(), 1300000000));
  const std::u16string profile = u"C:\\平台\\profile.ini";
  EXPECT_TRUE(helper_.LoadUserConfig(Host(path_), Host(profile)));
  EXPECT_EQ(helper_.m_strConfigPath, path_);
  EXPECT_EQ(live_.m_strProfilePath, profile);
  EXPECT_EQ(helper_.GetLastSaveTime(), 1300000000u);
  EXPECT_EQ(keytable::Read16(KeyTable().data(), keytable::kHeroSkillKeys), 0x5100);
  // A null path is refused without forgetting the path already remembered.
  EXPECT_FALSE(helper_.LoadUserConfig(nullptr, nullptr));
  EXPECT_EQ(helper_.m_strConfigPath, path_);
  EXPECT_FALSE(helper_.GetKeyTable(nullptr));
}

TEST_F(HostOperations, SetEnableSavesOnlyAChange) {
  // The defaults have remapping off, so this asks for no change, and no file may appear.
  EXPECT_FALSE(helper_.SetEnable(false, 5));
  EXPECT_FALSE(TempFolder::Exists(file_));
  EXPECT_TRUE(helper_.SetEnable(true, 6));  // creates the missing file
  EXPECT_EQ(helper_.GetLastSaveTime(), 6u);
  const std::string written = TempFolder::Read(file_);
  // Already on: stamp 7 must reach neither the file nor memory, which both stay at 6.
  EXPECT_FALSE(helper_.SetEnable(true, 7));
  EXPECT_EQ(TempFolder::Read(file_), written);
  EXPECT_EQ(helper_.GetLastSaveTime(), 6u);
  CKeyConfig reread;
  ASSERT_TRUE(LoadKeyFile(reread, SystemName(file_).c_str(), u""));
  EXPECT_TRUE(reread.m_bEnable);
}

TEST_F(HostOperations, SetEnableKeepsTheSwitchWhenTheSaveFails) {
  // The folder "missing" is never created, so the save has nowhere to write.
  const std::u16string unwritable = Wide(folder_.File("missing/user.xml"));
  EXPECT_FALSE(helper_.LoadUserConfig(Host(unwritable), nullptr));
  // False here means only that the save failed: the switch and the stamp have still changed in
  // memory, so a caller cannot read false as "nothing happened".
  EXPECT_FALSE(helper_.SetEnable(true, 8));
  EXPECT_EQ(helper_.GetLastSaveTime(), 8u);
  EXPECT_EQ(keytable::Read32(KeyTable().data(), keytable::kFlags), keytable::kFlagEnable);
}

TEST_F(HostOperations, PathsThatCannotBeNamedExactlyAreNeverOpened) {
  // The first 259 bytes of this path name an existing file; a cut name must not load it.
  const std::string prefix = folder_.File("");
  const std::string longName = prefix + std::string(259 - prefix.size(), 'k');
  CKeyConfig other;
  other.m_bEnable = true;
  ASSERT_TRUE(SaveKeyFile(other, SystemName(longName).c_str(), 1));
  // 259 bytes plus ".xml" make 263; cut back to 259 it would name the file saved above, which has
  // remapping on.
  const std::u16string tooLong = Wide(longName + ".xml");
  EXPECT_FALSE(helper_.LoadUserConfig(Host(tooLong), nullptr));
  EXPECT_FALSE(live_.m_bEnable);
  // Saving must not fall back to the cut name either: the stamp in that file stays 1, not 2.
  EXPECT_FALSE(helper_.SetEnable(true, 2));
  CKeyConfig untouched;
  ASSERT_TRUE(LoadKeyFile(untouched, SystemName(longName).c_str(), u""));
  EXPECT_EQ(untouched.m_nLastSaveTime, 1u);
  // A high surrogate without its low half has no valid UTF-8 form, so a converted name could only
  // be a different one.
  const std::u16string unpaired = Wide(prefix) + u"\xD800.xml";
  EXPECT_FALSE(helper_.LoadUserConfig(Host(unpaired), nullptr));
  EXPECT_FALSE(helper_.SetEnable(false, 3));
  EXPECT_EQ(folder_.Listing(), std::string(259 - prefix.size(), 'k') + " ");
}

TEST_F(HostOperations, ApplyKeyTableResults) {
  Table table = KeyTable();
  EXPECT_EQ(helper_.ApplyKeyTable(nullptr, 1), 0);
  // A key takes two bytes, low byte first, with the key code in the high one: 'Q' at offset 1 over
  // an empty low byte reads as 0x5100.
  table[keytable::kHeroSkillKeys + 1] = 'Q';
  EXPECT_EQ(helper_.ApplyKeyTable(table.data(), 1), -1);  // remapping is off
  EXPECT_FALSE(TempFolder::Exists(file_));

  ASSERT_TRUE(helper_.SetEnable(true, 2));
  const std::string enabledFile = TempFolder::Read(file_);
  EXPECT_EQ(helper_.ApplyKeyTable(KeyTable().data(), 3), 1);  // nothing changed
  EXPECT_EQ(TempFolder::Read(file_), enabledFile);

  // Every byte outside the skill and item keys is ignored.
  Table others = KeyTable();
  others[keytable::kShowFBlood + 1] = 'Z';
  others[keytable::kMessages] = 'x';
  EXPECT_EQ(helper_.ApplyKeyTable(others.data(), 3), 1);

  // This table was taken while remapping was off; its outdated flags do no harm, as just the skill
  // and item keys are read from it.
  EXPECT_EQ(helper_.ApplyKeyTable(table.data(), 4), 2);
  EXPECT_EQ(helper_.GetLastSaveTime(), 4u);
  KeyValue key = 0;
  live_.GetHeroSkillKey(-1, 0, key);
  EXPECT_EQ(key, 0x5100);
  CKeyConfig reread;
  ASSERT_TRUE(LoadKeyFile(reread, SystemName(file_).c_str(), u""));
  EXPECT_TRUE(reread.EqualSettings(live_));
}

// Each group is compared over all six keys: a change in any one slot, the last included, is
// taken and saved.
TEST_F(HostOperations, ApplyKeyTableTakesAChangeInAnySlot) {
  ASSERT_TRUE(helper_.SetEnable(true, 1));
  for (const size_t group : {keytable::kHeroSkillKeys, keytable::kItemKeys}) {
    for (int slot = 0; slot < 6; ++slot) {
      SCOPED_TRACE(std::to_string(group) + " slot " + std::to_string(slot));
      // Changes pile up over the loop, so each slot gets a letter of its own, A to F for skills
      // and G to L for items; a repeated one would be refused as taken.
      const KeyValue key =
          MakeKey(static_cast<uint8_t>(group == keytable::kItemKeys ? 'G' + slot : 'A' + slot));
      Table table = KeyTable();
      keytable::Write16(table.data(), group + 2 * slot, key);
      EXPECT_EQ(helper_.ApplyKeyTable(table.data(), 2), 2);
      EXPECT_EQ(keytable::Read16(KeyTable().data(), group + 2 * slot), key);
    }
  }
}

TEST_F(HostOperations, ApplyKeyTableValidatesEachKeyInSlotOrder) {
  ASSERT_TRUE(helper_.SetEnable(true, 1));
  live_.SetItemKey(-1, 0x61, 0x5700, false);  // W on the item slot of NUM1
  Table table = KeyTable();
  keytable::Write16(table.data(), keytable::kHeroSkillKeys + 0, 0x5700);  // taken by the item
  keytable::Write16(table.data(), keytable::kHeroSkillKeys + 2, 0x4500);
  keytable::Write16(table.data(), keytable::kHeroSkillKeys + 4, 0x4500);  // E twice
  keytable::Write16(table.data(), keytable::kHeroSkillKeys + 6, 0x7004);  // a chat key
  // One accepted key is enough for 2, even though other slots of the same table are refused. Slot
  // 1 gets E, so slot 2 asking for E again ends with no key.
  EXPECT_EQ(helper_.ApplyKeyTable(table.data(), 9), 2);
  // 0 (empty in the table) is taken as key 0 by the first slot; the next ones refuse it.
  const KeyValue expected[] = {KEY_NONE, 0x4500, KEY_NONE, KEY_NONE, 0, KEY_NONE};
  for (int slot = 0; slot < 6; ++slot) {
    // Starts at 1 so that slot 4, where 0 is expected, cannot pass on a leftover zero.
    KeyValue key = 1;
    live_.GetHeroSkillKey(-1, slot, key);
    EXPECT_EQ(key, expected[slot]) << slot;
  }
  KeyValue item = 0;
  live_.GetItemKey(-1, 0x61, item);
  EXPECT_EQ(item, 0x5700);
}

TEST_F(HostOperations, ApplyKeyTableKeepsTheLiveConfigurationWhenTheSaveFails) {
  ASSERT_TRUE(helper_.SetEnable(true, 1));
  const std::string before = TempFolder::Read(file_);
  Table table = KeyTable();
  keytable::Write16(table.data(), keytable::kItemKeys, 0x4100);
  // Armed only after SetEnable has saved, so that the failure hits the save inside ApplyKeyTable.
  plat::FailNextSaveAt(plat::SaveStep::Replace);
  // A failed save gives the same 1 as a table without changes; file, stamp and live keys all stay
  // as they were.
  EXPECT_EQ(helper_.ApplyKeyTable(table.data(), 2), 1);
  EXPECT_EQ(TempFolder::Read(file_), before);
  EXPECT_EQ(helper_.GetLastSaveTime(), 1u);
  // The expected table is the edited one with its single change undone (the item key was empty,
  // 0), so every other byte is compared too.
  EXPECT_EQ(KeyTable(), [&] {
    Table unchanged = table;
    keytable::Write16(unchanged.data(), keytable::kItemKeys, 0);
    return unchanged;
  }());
}

}  // namespace
