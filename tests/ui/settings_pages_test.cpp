// The two settings pages inside the main settings window on the headless window system: key
// capture from real key messages, option boxes, presets, the quick-chat key sets and list,
// refresh, restore and the recommended scheme.
#include <string>
#include <vector>

#include "keys/KeyText.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui/KeySlots.h"
#include "ui_fixture.h"

namespace {

using namespace plat;
using uitest::ResourceString;

constexpr KeyValue Q = 0x5100;

class SettingsPagesTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
  }

  CDlgKeyforgeSetting1& basic() { return dialog.m_pageBasic; }
  CDlgKeyforgeSetting2& advanced() { return dialog.m_pageAdvanced; }

  // The window of a key box, on whichever page holds it.
  HWND Box(int id) {
    for (const KeyBox& box : kToggleKeyBoxes)
      if (box.id == id) return Item(advanced(), id);
    return Item(basic(), id);
  }
  std::u16string BoxText(int id) { return GetWindowTextW(Box(id)); }
  int MessageBoxesWith(unsigned stringId) {
    int count = 0;
    for (const test::MessageBoxRecord& box : test::TakeMessageBoxes()) {
      EXPECT_EQ(box.type, MB_OK);
      count += box.text == ResourceString(stringId) ? 1 : 0;
    }
    return count;
  }
  void ChooseScheme(int scheme) { test::SelectComboItem(Item(dialog, IDC_SCHEME_COMBO), scheme); }

  CDlgKeyforgeHelper dialog;
};

// Every key box of both pages takes a key pressed in it into its own slot and shows its text;
// Delete clears it again.
TEST_F(SettingsPagesTest, EveryKeyBoxCapturesIntoItsSlot) {
  std::vector<KeyBox> boxes(kBasicKeyBoxes.begin(), kBasicKeyBoxes.end());
  boxes.insert(boxes.end(), kToggleKeyBoxes.begin(), kToggleKeyBoxes.end());
  for (const KeyBox& box : boxes) {
    SCOPED_TRACE(box.id);
    test::PressChordIn(Box(box.id), {VK_CONTROL, VK_MENU, 'Q'});
    EXPECT_EQ(ReadKeySlot(Config(), box.slot), 0x5106);
    EXPECT_EQ(BoxText(box.id), u"CTRL + Alt + Q");
    test::PressKeyIn(Box(box.id), VK_DELETE);
    EXPECT_EQ(ReadKeySlot(Config(), box.slot), KEY_NONE);
    EXPECT_EQ(BoxText(box.id), u"");
  }
  EXPECT_TRUE(test::TakeMessageBoxes().empty());
}

TEST_F(SettingsPagesTest, ModifierAloneShowsThePrefixUntilReleased) {
  Config().SetItemKey(-1, 0x67, Q, false);
  basic().RefreshControls();
  SetFocus(Box(1041));
  test::KeyDown(VK_CONTROL);
  EXPECT_EQ(BoxText(1041), u"CTRL + ");
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(BoxText(1041), u"");
  EXPECT_EQ(Config().m_mapItemKey[0].at(0x67), Q);

  // The combination row waits for the key itself.
  SetFocus(Box(1016));
  test::KeyDown(VK_CONTROL);
  EXPECT_EQ(BoxText(1016), u"");
  test::KeyDown('A');
  EXPECT_EQ(BoxText(1016), u"CTRL + A");
  test::KeyUp('A');
  test::KeyUp(VK_CONTROL);
  EXPECT_EQ(BoxText(1016), u"CTRL + A");
}

// A taken key: the box and its slot are emptied, and the message (OK button) is string 138 as it
// always reads plus a line naming the binding that holds the key, on both pages.
TEST_F(SettingsPagesTest, TakenKeyIsRefusedWithTheBindingThatHoldsIt) {
  const std::u16string inUse = ResourceString(IDS_KEY_IN_USE) + u"\n占用此键的是：";
  test::PressKeyIn(Box(IDC_HERO_SKILL_1), 'Q');
  test::PressKeyIn(Box(IDC_ITEM_NUM8), 'W');
  test::PressKeyIn(Box(IDC_REMAP_DEST_3), 'E');
  test::PressKeyIn(Box(IDC_COMBO_KEY_D), 'R');
  test::PressKeyIn(Box(IDC_TOGGLE_LOCK_MOUSE), 'T');
  test::PressKeyIn(Box(IDC_MOUSE_WHEEL_DOWN), 'Y');
  const struct {
    int box;
    int key;
    const char16_t* heldBy;
  } rows[] = {
      {IDC_HERO_SKILL_2, 'Q', u"英雄的六技能快捷键：技能1"},
      {IDC_TOGGLE_QUICK_CHAT, 'Q', u"英雄的六技能快捷键：技能1"},
      {IDC_HERO_SKILL_3, 'W', u"小键盘物品栏快捷键：NUM8"},
      {IDC_REMAP_DEST_1, 'E', u"自定义技能快捷键：第3组的“改为”键"},
      {IDC_TOGGLE_FBLOOD, 'R', u"组合改键的“改为”键"},
      {IDC_MOUSE_MIDDLE, 'T', u"热键设置：窗口锁鼠标"},
      {IDC_HERO_SKILL_5, 'Y', u"滚轮改键：向下"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.box);
    test::PressKeyIn(Box(row.box), row.key);
    EXPECT_EQ(BoxText(row.box), u"");
    const std::vector<test::MessageBoxRecord> boxes = test::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[0].text, inUse + row.heldBy);
  }
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_1), u"Q");
  EXPECT_EQ(Config().m_mapHeroSkillKey[0].at(0), Q);

  // The keys of the active keypad preset and quick-chat set, named with their keys.
  test::Click(Item(advanced(), IDC_NUM_COMBO_2));
  const std::pair<int, const char16_t*> sets[] = {
      {'3',
       u"组合快捷键：小键盘 Num784512 = 组合键 Alt + 1, Alt + 2, Alt + 3, Alt + 4, Alt + 5, "
       u"Alt + 6"},
      {0x73 /* F4 */, u"快捷喊话设置：Alt + F1 ~ Alt + F8"},
  };
  for (const auto& [key, heldBy] : sets) {
    test::PressChordIn(Box(IDC_HERO_SKILL_4), {VK_MENU, key});
    const std::vector<test::MessageBoxRecord> boxes = test::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, inUse + heldBy);
  }
}

// Each key box has a tooltip with its whole text and the binding it edits, and a text too wide
// for the box is shown from its end: the caret stands after the last character, which scrolls
// a box with ES_AUTOHSCROLL there.
TEST_F(SettingsPagesTest, KeyBoxesShowTheirWholeTextInATooltip) {
  const struct {
    int box;
    const char16_t* binding;
  } rows[] = {
      {IDC_HERO_SKILL_1, u"英雄的六技能快捷键：技能1"},
      {IDC_ITEM_NUM5, u"小键盘物品栏快捷键：NUM5"},
      {IDC_REMAP_SRC_2, u"自定义技能快捷键：第2组的“魔兽”键"},
      {IDC_REMAP_DEST_5, u"自定义技能快捷键：第5组的“改为”键"},
      {IDC_COMBO_KEY_C, u"组合改键：同时按下的第2个键"},
      {IDC_COMBO_KEY_D, u"组合改键的“改为”键"},
      {IDC_MOUSE_MIDDLE, u"滚轮改键：中键"},
      {IDC_TOGGLE_QUICK_CHAT, u"热键设置：快键喊话"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.box);
    EXPECT_EQ(test::ToolTipText(Box(row.box)), row.binding);
    test::PressChordIn(Box(row.box), {VK_CONTROL, VK_MENU, 'Q'});
    EXPECT_EQ(BoxText(row.box), u"CTRL + Alt + Q");
    EXPECT_EQ(test::ToolTipText(Box(row.box)), std::u16string(u"CTRL + Alt + Q\n") + row.binding);
    const LRESULT selection = SendMessageW(Box(row.box), EM_GETSEL);
    EXPECT_EQ(LoWord(static_cast<std::uintptr_t>(selection)), 14u);
    EXPECT_EQ(HiWord(static_cast<std::uintptr_t>(selection)), 14u);
    test::PressKeyIn(Box(row.box), VK_DELETE);
    EXPECT_EQ(test::ToolTipText(Box(row.box)), row.binding);
  }
  // Filled by a refresh (another scheme) as well.
  ASSERT_TRUE(Config().SetHeroSkillKey(1, 2, 0x4602, true));
  ChooseScheme(1);
  EXPECT_EQ(test::ToolTipText(Box(IDC_HERO_SKILL_3)), u"CTRL + F\n英雄的六技能快捷键：技能3");
}

// Keys that move the focus or close dialogs elsewhere are captured like any other key, and
// neither Enter nor Escape ends anything.
TEST_F(SettingsPagesTest, DialogKeysAreCapturedOrConsumed) {
  struct Row {
    int vk;
    const char16_t* text;
  };
  for (const Row& row :
       {Row{VK_TAB, u"TAB"}, Row{VK_ESCAPE, u"ESC"}, Row{VK_SPACE, u"SPACE"}, Row{0x25, u"LEFT"}}) {
    SCOPED_TRACE(row.vk);
    test::PressKeyIn(Box(1021), row.vk);
    EXPECT_EQ(BoxText(1021), row.text);
    EXPECT_EQ(GetFocus(), Box(1021));
  }
  test::PressKeyIn(Box(1021), VK_RETURN);
  EXPECT_EQ(BoxText(1021), u"LEFT");
  test::PressKeyIn(Item(dialog, IDOK), VK_RETURN);
  test::PressKeyIn(Item(dialog, IDC_SCHEME_COMBO), VK_ESCAPE);
  test::PressKeyIn(Item(advanced(), IDC_NUM_COMBO_0), VK_RETURN);
  EXPECT_EQ(dialog.m_nModalResult, -1);
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));
}

// A key without a name is stored with the prefix as its text; a refresh shows nothing for it.
TEST_F(SettingsPagesTest, UnnamedKeyShowsOnlyThePrefix) {
  test::PressChordIn(Box(1017), {VK_CONTROL, 0x7C});
  EXPECT_EQ(Config().m_mapHeroSkillKey[0].at(0), 0x7C02);
  EXPECT_EQ(BoxText(1017), u"CTRL + ");
  basic().RefreshControls();
  EXPECT_EQ(BoxText(1017), u"");
}

// Each box switches its own field, written out here apart from the pages' tables.
TEST_F(SettingsPagesTest, OptionBoxesFollowTheCurrentScheme) {
  const struct {
    int id;
    bool (CKeyConfig::*field)[CKeyConfig::kSchemes];
  } options[] = {
      {IDC_DISABLE_LWIN, &CKeyConfig::m_bDisableLWin},
      {IDC_LOCK_MOUSE, &CKeyConfig::m_bLockMouse},
      {IDC_SHOW_FBLOOD, &CKeyConfig::m_bShowFBlood},
      {IDC_SHOW_EBLOOD, &CKeyConfig::m_bShowEBlood},
      {IDC_VIEW_NO_DRAG, &CKeyConfig::m_bViewNoDrag},
      {IDC_START_JSQ, &CKeyConfig::m_bStartJSQ},
  };
  for (const auto& option : options) {
    SCOPED_TRACE(option.id);
    test::Click(Item(basic(), option.id));
    EXPECT_TRUE((Config().*option.field)[0]);
    ChooseScheme(1);
    EXPECT_FALSE(Checked(basic(), option.id));
    ChooseScheme(0);
    EXPECT_TRUE(Checked(basic(), option.id));
    test::Click(Item(basic(), option.id));
    EXPECT_FALSE((Config().*option.field)[0]);
  }
}

// Choosing a scheme refills both pages from it, the hidden page included.
TEST_F(SettingsPagesTest, SchemeChangeRefillsBothPages) {
  Config().SetHeroSkillKey(1, 0, 0x4100, false);
  Config().SetQuickChatKey(1, 0x5106, false);
  Config().SetQuickChatMsg(1, 2, WideToUtf8(u"你好"));
  Config().m_nNumComboKeyIndex[1] = 2;
  Config().m_bLockMouse[1] = true;
  ChooseScheme(1);
  EXPECT_EQ(Config().m_nCurScheme, 1);
  EXPECT_EQ(BoxText(1017), u"A");
  EXPECT_EQ(BoxText(1042), u"CTRL + Alt + Q");
  EXPECT_EQ(advanced().m_lbChat.GetText(2), u"喊话3：你好");
  EXPECT_EQ(advanced().m_lbChat.GetText(3), u"喊话4：");
  EXPECT_TRUE(Checked(advanced(), IDC_NUM_COMBO_2));
  EXPECT_TRUE(Checked(basic(), IDC_LOCK_MOUSE));
  ChooseScheme(2);
  EXPECT_EQ(BoxText(1017), u"");
  EXPECT_EQ(advanced().m_lbChat.GetText(2), u"喊话3：");
  EXPECT_FALSE(Checked(advanced(), IDC_NUM_COMBO_2));
}

// Presets: one box at most; a refused preset is unchecked again with string 141, and the
// model keeps its index, which stays checked.
TEST_F(SettingsPagesTest, NumComboPresets) {
  test::Click(Item(advanced(), IDC_NUM_COMBO_0));
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], 0);
  test::Click(Item(advanced(), IDC_NUM_COMBO_1));
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], 1);
  EXPECT_FALSE(Checked(advanced(), IDC_NUM_COMBO_0));
  test::Click(Item(advanced(), IDC_NUM_COMBO_1));  // unchecked: presets off
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], -1);

  test::Click(Item(advanced(), IDC_NUM_COMBO_0));
  test::PressChordIn(Box(1017), {VK_MENU, 'Z'});  // a key of preset 1
  test::Click(Item(advanced(), IDC_NUM_COMBO_1));
  EXPECT_EQ(MessageBoxesWith(IDS_COMBO_IN_USE), 1);
  EXPECT_FALSE(Checked(advanced(), IDC_NUM_COMBO_1));
  EXPECT_TRUE(Checked(advanced(), IDC_NUM_COMBO_0));  // the preset that stays on
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], 0);
}

TEST_F(SettingsPagesTest, ChatKeySets) {
  test::Click(Item(advanced(), IDC_CHAT_KEYS_FN));  // already selected: nothing at all
  EXPECT_TRUE(test::TakeMessageBoxes().empty());
  test::Click(Item(advanced(), IDC_CHAT_KEYS_DIGIT));
  EXPECT_EQ(Config().m_nQuickChatIndex[0], 0);
  test::Click(Item(advanced(), IDC_CHAT_KEYS_FN));
  EXPECT_EQ(Config().m_nQuickChatIndex[0], 1);

  test::Click(Item(advanced(), IDC_NUM_COMBO_2));  // Alt+1 ... Alt+6
  test::Click(Item(advanced(), IDC_CHAT_KEYS_DIGIT));
  EXPECT_EQ(MessageBoxesWith(IDS_COMBO_IN_USE), 1);
  EXPECT_EQ(Config().m_nQuickChatIndex[0], 1);
  EXPECT_TRUE(Checked(advanced(), IDC_CHAT_KEYS_FN));
  EXPECT_FALSE(Checked(advanced(), IDC_CHAT_KEYS_DIGIT));
}

// Restore through the link: cancelling the confirmation changes nothing; confirming clears both
// pages of the current scheme and leaves the other schemes alone.
TEST_F(SettingsPagesTest, RestoreLinkClearsTheCurrentScheme) {
  auto fill = [this] {
    test::PressKeyIn(Box(1017), 'Q');
    test::PressKeyIn(Box(1020), 'W');
    test::PressKeyIn(Box(1016), 'E');
    test::PressKeyIn(Box(1027), 'R');
    test::Click(Item(basic(), IDC_START_JSQ));
    test::Click(Item(advanced(), IDC_NUM_COMBO_0));
    test::Click(Item(advanced(), IDC_CHAT_KEYS_DIGIT));
    Config().SetQuickChatMsg(-1, 0, "gg");
  };
  ChooseScheme(2);
  fill();
  ChooseScheme(1);
  fill();
  advanced().RefreshControls();

  test::PushModalScript([](CDialog& prompt) { test::Click(GetDlgItem(prompt.m_hWnd, IDCANCEL)); });
  test::Click(Item(dialog, IDC_LINK_RESTORE));
  test::PumpMessages();
  EXPECT_EQ(test::PendingModalScripts(), 0u);
  EXPECT_EQ(BoxText(1017), u"Q");
  EXPECT_EQ(Config().m_nNumComboKeyIndex[1], 0);

  test::PushModalScript([](CDialog& prompt) { test::Click(GetDlgItem(prompt.m_hWnd, IDOK)); });
  test::Click(Item(dialog, IDC_LINK_RESTORE));
  test::PumpMessages();
  for (const KeyBox& box : kBasicKeyBoxes) {
    EXPECT_EQ(BoxText(box.id), u"") << box.id;
    EXPECT_EQ(ReadKeySlot(Config(), box.slot), KEY_NONE) << box.id;
  }
  for (const KeyBox& box : kToggleKeyBoxes) EXPECT_EQ(BoxText(box.id), u"") << box.id;
  for (int id : kOptionBoxIds) EXPECT_FALSE(Checked(basic(), id));
  EXPECT_FALSE(Config().m_bStartJSQ[1]);
  EXPECT_EQ(Config().m_nNumComboKeyIndex[1], -1);
  EXPECT_EQ(Config().m_nQuickChatIndex[1], 1);
  EXPECT_EQ(Config().m_wHotkeyContrlKey[1], KEY_NONE);
  EXPECT_EQ(Config().m_mapQuickChat[1].at(0), "");
  EXPECT_EQ(advanced().m_lbChat.GetText(0), u"喊话1：");
  EXPECT_FALSE(Checked(advanced(), IDC_NUM_COMBO_0));
  EXPECT_TRUE(Checked(advanced(), IDC_CHAT_KEYS_FN));

  EXPECT_EQ(Config().m_mapHeroSkillKey[2].at(0), Q);
  EXPECT_EQ(Config().m_ComboKey[2].Key_D, 0x5700);
  EXPECT_EQ(Config().m_nNumComboKeyIndex[2], 0);
  EXPECT_EQ(Config().m_mapQuickChat[2].at(0), "gg");
}

// The recommended scheme: boxes show the keys as written, a scheme switch shows them in the
// usual form, and the advanced settings are cleared.
TEST_F(SettingsPagesTest, RecommendedLinkAppliesTheRecommendedKeys) {
  test::PressKeyIn(Box(1022), 'Q');
  test::PressKeyIn(Box(1001), 'E');
  test::PushMessageBoxAnswer(IDCANCEL);
  test::Click(Item(dialog, IDC_LINK_RECOMMEND));
  test::PumpMessages();
  std::vector<test::MessageBoxRecord> asked = test::TakeMessageBoxes();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, ResourceString(IDS_RECOMMEND_CONFIRM));
  EXPECT_EQ(asked[0].caption, ResourceString(IDS_RECOMMEND_CAPTION));
  EXPECT_EQ(asked[0].type, MB_OKCANCEL);
  EXPECT_EQ(asked[0].owner, dialog.m_hWnd);
  EXPECT_EQ(BoxText(1022), u"Q");

  test::PushMessageBoxAnswer(IDOK);
  test::Click(Item(dialog, IDC_LINK_RECOMMEND));
  test::PumpMessages();
  for (const RecommendedKey& key : kRecommendedKeys) {
    EXPECT_EQ(BoxText(key.boxId), key.text) << key.boxId;
    EXPECT_EQ(ReadKeySlot(Config(), key.slot), key.value) << key.boxId;
  }
  EXPECT_EQ(BoxText(1001), u"");
  EXPECT_EQ(BoxText(1022), u"");
  EXPECT_EQ(Config().m_wShowFBloodKey[0], KEY_NONE);
  for (int id : kOptionBoxIds) EXPECT_TRUE(Checked(basic(), id));

  ChooseScheme(1);
  ChooseScheme(0);
  EXPECT_EQ(BoxText(1041), u"Alt + 1");
  EXPECT_EQ(BoxText(1017), u"C");
}

// Editing a quick-chat message in place stores it as UTF-8 in the current scheme.
TEST_F(SettingsPagesTest, ChatMessageEditedInPlace) {
  ChooseScheme(1);
  CEditableListBox& list = advanced().m_lbChat;
  test::DoubleClickListItem(list.m_hWnd, 2);
  ASSERT_EQ(GetFocus(), list.m_editItem.m_hWnd);
  test::TypeText(u"gg 好");
  test::PressKey(VK_RETURN);
  test::PumpMessages();
  EXPECT_EQ(list.GetText(2), u"喊话3：gg 好");
  EXPECT_EQ(Config().m_mapQuickChat[1].at(2), "gg \xE5\xA5\xBD");
  EXPECT_EQ(Config().m_mapQuickChat[0].at(2), "");
}

// With quick chat on Alt+1..8 and a toggle hotkey on Alt+F1, restore and the recommended scheme
// both end with the Alt+F1..F8 set in the model and on the radio, and no key bound twice.
// (Caught: the radio showed Alt+F1~F8 while the model kept Alt+1..8, and the recommended
// item keys Alt+1..6 stayed beside the Alt+1..8 chat keys.)
TEST_F(SettingsPagesTest, RestoreAndRecommendedShowTheChatKeySetReallySet) {
  for (const bool recommended : {false, true}) {
    SCOPED_TRACE(recommended ? "recommended" : "restore");
    test::Click(Item(advanced(), IDC_CHAT_KEYS_DIGIT));
    test::PressChordIn(Box(1042), {VK_MENU, 0x70});
    ASSERT_EQ(Config().m_nQuickChatIndex[0], 0);
    ASSERT_EQ(Config().m_wQuickChatKey[0], 0x7004);
    if (recommended) {
      test::PushMessageBoxAnswer(IDOK);
      test::Click(Item(dialog, IDC_LINK_RECOMMEND));
    } else {
      test::PushModalScript([](CDialog& prompt) { test::Click(GetDlgItem(prompt.m_hWnd, IDOK)); });
      test::Click(Item(dialog, IDC_LINK_RESTORE));
    }
    test::PumpMessages();
    EXPECT_EQ(Config().m_nQuickChatIndex[0], 1);
    EXPECT_TRUE(Checked(advanced(), IDC_CHAT_KEYS_FN));
    EXPECT_FALSE(Checked(advanced(), IDC_CHAT_KEYS_DIGIT));
    EXPECT_EQ(Config().m_wQuickChatKey[0], KEY_NONE);
    EXPECT_EQ(Config().m_mapItemKey[0].at(0x67), recommended ? 0x3104 : KEY_NONE);
    test::TakeMessageBoxes();
  }
}

}  // namespace
