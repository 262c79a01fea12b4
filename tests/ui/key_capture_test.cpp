// The key capture protocol shared by both settings pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "ui/KeyCapture.h"

namespace {

// Feeds key messages straight into the capture filter, with no window, and checks three results:
// whether each message is consumed, which texts the site is told to show, and what lands in the
// configuration. The filter remembers a held modifier from one call to the next, so the order of
// presses and releases inside a test matters. A stored key has its key code in the high byte and
// the modifiers in the low byte, 0x02 for Ctrl and 0x04 for Alt.
constexpr unsigned kCtrl = 0x11, kAlt = 0x12, kReturn = 0x0D, kBack = 0x08, kDelete = 0x2E;

class RecordingSite : public IKeyCaptureSite {
 public:
  void ShowBoxText(const KeyBox& box, const std::u16string& text) override {
    shown.push_back(text);
    lastBox = box.id;
  }
  void ShowKeyRefused(const KeyConflict&) override { ++refusals; }

  // Texts stay in call order, so a test can check the steps in between as well as the final text.
  std::vector<std::u16string> shown;
  int lastBox = 0;
  int refusals = 0;
};

// A page with the basic page's boxes; `Key` sends one message with the given modifiers held.
class KeyCaptureTest : public ::testing::Test {
 protected:
  const KeyBox* Box(int id) {
    for (const KeyBox& box : kBasicKeyBoxes)
      if (box.id == id) return &box;
    // An ID outside the table, such as 0, gives null, which stands for a window that is not a key
    // box.
    return nullptr;
  }
  // True means the filter consumed the message; false means it goes on to its window.
  bool Down(int boxId, unsigned code, bool ctrl = false, bool alt = false) {
    return capture.Filter(KeyEvent::KeyDown, code, Box(boxId), ctrl, alt, config, site);
  }
  bool Up(int boxId, unsigned code) {
    return capture.Filter(KeyEvent::KeyUp, code, Box(boxId), false, false, config, site);
  }
  KeyValue Hero(int slot) { return config.m_mapHeroSkillKey[0].at(slot); }

  CKeyConfig config;
  RecordingSite site;
  CKeyCapture capture;
};

TEST_F(KeyCaptureTest, CtrlAltQShowsThePrefixThenStoresTheKey) {
  EXPECT_FALSE(Down(1017, kCtrl, true));
  EXPECT_TRUE(capture.IsModifierPending());
  EXPECT_FALSE(Down(1017, kAlt, true, true));
  EXPECT_TRUE(Down(1017, 'Q', true, true));
  EXPECT_FALSE(capture.IsModifierPending());
  // The Q press writes twice: first the prefix for the held modifiers, then the whole text.
  EXPECT_EQ(site.shown, (std::vector<std::u16string>{u"CTRL + ", u"CTRL + Alt + ", u"CTRL + Alt + ",
                                                     u"CTRL + Alt + Q"}));
  // 0x51 for Q in the high byte, 0x02 | 0x04 in the low byte.
  EXPECT_EQ(Hero(0), 0x5106);
  // The key-ups after a captured key belong to the dialog.
  EXPECT_FALSE(Up(1017, 'Q'));
  EXPECT_FALSE(Up(1017, kCtrl));
}

TEST_F(KeyCaptureTest, ModifierReleasedAloneEmptiesTheBoxAndKeepsTheKey) {
  // Written directly to the field, so a release that touched the slot would show up as a changed
  // value.
  config.m_mapItemKey[0][0x67] = 0x5100;
  EXPECT_FALSE(Down(1041, kCtrl, true));
  EXPECT_TRUE(Up(1041, kCtrl));
  EXPECT_FALSE(capture.IsModifierPending());
  EXPECT_EQ(site.shown, (std::vector<std::u16string>{u"CTRL + ", u""}));
  EXPECT_EQ(config.m_mapItemKey[0].at(0x67), 0x5100);
}

// The combination row shows nothing for a modifier alone and is not emptied by its release;
// a key-up with the flag set is consumed wherever it goes.
TEST_F(KeyCaptureTest, BoxesWithoutPrefixAndOtherWindows) {
  EXPECT_FALSE(Down(1016, kCtrl, true));
  EXPECT_TRUE(Up(1016, kCtrl));
  EXPECT_FALSE(Down(0, kAlt, false, true));
  EXPECT_TRUE(Up(0, kAlt));
  EXPECT_TRUE(site.shown.empty());
  EXPECT_FALSE(Up(0, kAlt));  // flag already cleared
}

TEST_F(KeyCaptureTest, EnterIsConsumedEverywhereAndNothingElseHappens) {
  EXPECT_TRUE(Down(1017, kReturn));
  EXPECT_TRUE(Down(0, kReturn, true));
  EXPECT_TRUE(site.shown.empty());
  EXPECT_EQ(Hero(0), KEY_NONE);
}

TEST_F(KeyCaptureTest, KeysForOtherWindowsPassAndClearTheFlag) {
  EXPECT_FALSE(Down(1017, kCtrl, true));
  // Unlike a key-up, this press is not consumed although the flag is set; it only resets the flag.
  EXPECT_FALSE(Down(0, 'Q', true));
  EXPECT_FALSE(capture.IsModifierPending());
  EXPECT_EQ(Hero(0), KEY_NONE);
}

TEST_F(KeyCaptureTest, CapturedKeysAndTheirTexts) {
  struct Row {
    unsigned code;
    bool ctrl, alt;
    KeyValue stored;
    const char16_t* text;
  };
  const Row rows[] = {
      {'Q', false, false, 0x5100, u"Q"},       {0x10, false, false, 0x1000, u"SHIFT"},
      {0x09, false, false, 0x0900, u"TAB"},    {0x1B, false, false, 0x1B00, u"ESC"},
      {0x25, false, false, 0x2500, u"LEFT"},   {0x20, false, true, 0x2004, u"Alt + SPACE"},
      {0x7C, true, false, 0x7C02, u"CTRL + "},  // F13 has no name
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // Leaves only this press's texts, as every row stores into the same box.
    site.shown.clear();
    EXPECT_TRUE(Down(1017, row.code, row.ctrl, row.alt));
    EXPECT_EQ(Hero(0), row.stored);
    EXPECT_EQ(site.shown.back(), row.text);
  }
}

TEST_F(KeyCaptureTest, ClearKeysEmptyTheSlotWithAnyModifiers) {
  struct Press {
    unsigned code;
    bool ctrl, alt;
  };
  for (auto [code, ctrl, alt] : {Press{kBack, false, false}, Press{kDelete, true, false},
                                 Press{kBack, true, true}, Press{kDelete, false, true}}) {
    // Refilled with W each round, so an empty slot afterwards is the work of this press.
    config.m_mapHeroSkillKey[0][2] = 0x5700;
    site.shown.clear();
    EXPECT_TRUE(Down(1021, code, ctrl, alt));
    EXPECT_EQ(config.m_mapHeroSkillKey[0].at(2), KEY_NONE);
    EXPECT_EQ(site.shown.back(), u"");
    EXPECT_EQ(site.refusals, 0);
  }
}

TEST_F(KeyCaptureTest, RefusedKeyEmptiesTheBoxAndIsReported) {
  ASSERT_TRUE(Down(1017, 'Q'));
  ASSERT_TRUE(Down(1019, 'W'));
  site.shown.clear();
  // Q belongs to box 1017, so box 1019 loses its old W instead of keeping it, while the holder
  // stays bound.
  EXPECT_TRUE(Down(1019, 'Q'));
  EXPECT_EQ(site.refusals, 1);
  EXPECT_EQ(site.lastBox, 1019);
  EXPECT_EQ(site.shown.back(), u"");
  EXPECT_EQ(Hero(1), KEY_NONE);
  EXPECT_EQ(Hero(0), 0x5100);
}

}  // namespace
