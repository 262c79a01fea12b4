// The two settings pages inside the main settings window, on both window backends (ui_driver.h):
// key capture from real key messages, option boxes, presets, the quick-chat key sets and list,
// refresh, restore and the recommended scheme.
#include <string>
#include <vector>

#include "keys/KeyText.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui/KeySlots.h"
#include "ui/UiStrings.h"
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
    ui::Show(dialog.m_hWnd);
  }

  CDlgKeyforgeSetting1& basic() { return dialog.m_pageBasic; }
  CDlgKeyforgeSetting2& advanced() { return dialog.m_pageAdvanced; }

  // The window of a key box, on whichever page holds it.
  HWND Box(int id) {
    for (const KeyBox& box : kToggleKeyBoxes)
      if (box.id == id) return Item(advanced(), id);
    return Item(basic(), id);
  }
  std::u16string BoxText(int id) { return ui::Text(Box(id)); }
  std::u16string ChatItem(int index) { return ui::ListText(advanced().m_lbChat.m_hWnd, index); }
  int MessageBoxesWith(const std::u16string& text) {
    int count = 0;
    for (const ui::MessageBoxSeen& box : ui::TakeMessageBoxes()) {
      EXPECT_EQ(box.buttons, MB_OK);
      EXPECT_EQ(box.text, text);
      count += box.text == text ? 1 : 0;
    }
    return count;
  }
  // A refused preset or quick-chat key set: string 141 as it always reads, the key that keeps
  // it off and the binding that holds that key.
  static std::u16string SetRefused(const std::u16string& key, const std::u16string& heldBy) {
    return ResourceString(IDS_COMBO_IN_USE) + u"\n被占用的键：" + key + u"\n占用此键的是：" +
           heldBy;
  }
  // A control of a page, with that page brought up first: the user clicks only what is shown.
  HWND OnPage(CDialog& page, int id) {
    if (!ui::Visible(page.m_hWnd)) ui::Click(Item(dialog, IDC_SWITCH_PAGE));
    return Item(page, id);
  }
  void ChooseScheme(int scheme) { ui::SelectComboItem(Item(dialog, IDC_SCHEME_COMBO), scheme); }

  CDlgKeyforgeHelper dialog;
};

// Every key box of both pages takes a key pressed in it into its own slot and shows its text;
// Delete clears it again.
TEST_F(SettingsPagesTest, EveryKeyBoxCapturesIntoItsSlot) {
  std::vector<KeyBox> boxes(kBasicKeyBoxes.begin(), kBasicKeyBoxes.end());
  boxes.insert(boxes.end(), kToggleKeyBoxes.begin(), kToggleKeyBoxes.end());
  for (const KeyBox& box : boxes) {
    SCOPED_TRACE(box.id);
    ui::PressChordIn(Box(box.id), {VK_CONTROL, VK_MENU, 'Q'});
    EXPECT_EQ(ReadKeySlot(Config(), box.slot), 0x5106);
    EXPECT_EQ(BoxText(box.id), u"CTRL + Alt + Q");
    ui::PressKeyIn(Box(box.id), VK_DELETE);
    EXPECT_EQ(ReadKeySlot(Config(), box.slot), KEY_NONE);
    EXPECT_EQ(BoxText(box.id), u"");
  }
  EXPECT_TRUE(ui::TakeMessageBoxes().empty());
}

TEST_F(SettingsPagesTest, ModifierAloneShowsThePrefixUntilReleased) {
  Config().SetItemKey(-1, 0x67, Q, false);
  basic().RefreshControls();
  ui::FocusOn(Box(IDC_ITEM_NUM7));
  ui::KeyDown(VK_CONTROL);
  EXPECT_EQ(BoxText(IDC_ITEM_NUM7), u"CTRL + ");
  ui::KeyUp(VK_CONTROL);
  EXPECT_EQ(BoxText(IDC_ITEM_NUM7), u"");
  EXPECT_EQ(Config().m_mapItemKey[0].at(0x67), Q);

  // The combination row waits for the key itself.
  ui::FocusOn(Box(IDC_COMBO_KEY_B));
  ui::KeyDown(VK_CONTROL);
  EXPECT_EQ(BoxText(IDC_COMBO_KEY_B), u"");
  ui::KeyDown('A');
  EXPECT_EQ(BoxText(IDC_COMBO_KEY_B), u"CTRL + A");
  ui::KeyUp('A');
  ui::KeyUp(VK_CONTROL);
  EXPECT_EQ(BoxText(IDC_COMBO_KEY_B), u"CTRL + A");
}

// A taken key: the box and its slot are emptied, and the message (OK button) is string 138 as it
// always reads plus a line naming the binding that holds the key, on both pages.
TEST_F(SettingsPagesTest, TakenKeyIsRefusedWithTheBindingThatHoldsIt) {
  const std::u16string inUse = ResourceString(IDS_KEY_IN_USE) + u"\n占用此键的是：";
  ui::PressKeyIn(Box(IDC_HERO_SKILL_1), 'Q');
  ui::PressKeyIn(Box(IDC_ITEM_NUM8), 'W');
  ui::PressKeyIn(Box(IDC_REMAP_DEST_3), 'E');
  ui::PressKeyIn(Box(IDC_COMBO_KEY_D), 'R');
  ui::PressKeyIn(Box(IDC_TOGGLE_LOCK_MOUSE), 'T');
  ui::PressKeyIn(Box(IDC_MOUSE_WHEEL_DOWN), 'Y');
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
    if (row.box == IDC_HERO_SKILL_2) ui::ScreenshotNextMessageBox("key-refused-in-dialog");
    ui::PressKeyIn(Box(row.box), row.key);
    EXPECT_EQ(BoxText(row.box), u"");
    const std::vector<ui::MessageBoxSeen> boxes = ui::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, MB_OK);
    EXPECT_EQ(boxes[0].text, inUse + row.heldBy);
  }
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_1), u"Q");
  EXPECT_EQ(Config().m_mapHeroSkillKey[0].at(0), Q);

  // The keys of the active keypad preset and quick-chat set, named with their keys.
  ui::Click(OnPage(advanced(), IDC_NUM_COMBO_2));
  const std::pair<int, const char16_t*> sets[] = {
      {'3',
       u"组合快捷键：小键盘 Num784512 = 组合键 Alt + 1, Alt + 2, Alt + 3, Alt + 4, Alt + 5, "
       u"Alt + 6"},
      {0x73 /* F4 */, u"快捷喊话设置：Alt + F1 ~ Alt + F8"},
  };
  for (const auto& [key, heldBy] : sets) {
    ui::PressChordIn(Box(IDC_HERO_SKILL_4), {VK_MENU, key});
    const std::vector<ui::MessageBoxSeen> boxes = ui::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, inUse + heldBy);
  }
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
    ui::PressKeyIn(Box(IDC_HERO_SKILL_3), row.vk);
    EXPECT_EQ(BoxText(IDC_HERO_SKILL_3), row.text);
    EXPECT_EQ(ui::Focus(), Box(IDC_HERO_SKILL_3));
  }
  ui::PressKeyIn(Box(IDC_HERO_SKILL_3), VK_RETURN);
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_3), u"LEFT");
  ui::PressKeyIn(Item(dialog, IDOK), VK_RETURN);
  ui::PressKeyIn(Item(dialog, IDC_SCHEME_COMBO), VK_ESCAPE);
  ui::PressKeyIn(Item(advanced(), IDC_NUM_COMBO_0), VK_RETURN);
  EXPECT_EQ(dialog.m_nModalResult, -1);
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));
}

// A key without a name is stored with the prefix as its text; a refresh shows nothing for it.
TEST_F(SettingsPagesTest, UnnamedKeyShowsOnlyThePrefix) {
  ui::PressChordIn(Box(IDC_HERO_SKILL_1), {VK_CONTROL, 0x7C});
  EXPECT_EQ(Config().m_mapHeroSkillKey[0].at(0), 0x7C02);
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_1), u"CTRL + ");
  basic().RefreshControls();
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_1), u"");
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
    ui::Click(OnPage(basic(), option.id));
    EXPECT_TRUE((Config().*option.field)[0]);
    ChooseScheme(1);
    EXPECT_FALSE(Checked(basic(), option.id));
    ChooseScheme(0);
    EXPECT_TRUE(Checked(basic(), option.id));
    ui::Click(OnPage(basic(), option.id));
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
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_1), u"A");
  EXPECT_EQ(BoxText(IDC_TOGGLE_QUICK_CHAT), u"CTRL + Alt + Q");
  EXPECT_EQ(ChatItem(2), u"喊话3：你好");
  EXPECT_EQ(ChatItem(3), u"喊话4：");
  EXPECT_TRUE(Checked(advanced(), IDC_NUM_COMBO_2));
  EXPECT_TRUE(Checked(basic(), IDC_LOCK_MOUSE));
  ChooseScheme(2);
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_1), u"");
  EXPECT_EQ(ChatItem(2), u"喊话3：");
  EXPECT_FALSE(Checked(advanced(), IDC_NUM_COMBO_2));
}

// Presets: one box at most; a refused preset is unchecked again with string 141 and the key that
// keeps it off, and the model keeps its index, which stays checked.
TEST_F(SettingsPagesTest, NumComboPresets) {
  ui::Click(OnPage(advanced(), IDC_NUM_COMBO_0));
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], 0);
  ui::Click(OnPage(advanced(), IDC_NUM_COMBO_1));
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], 1);
  EXPECT_FALSE(Checked(advanced(), IDC_NUM_COMBO_0));
  ui::Click(OnPage(advanced(), IDC_NUM_COMBO_1));  // unchecked: presets off
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], -1);

  ui::Click(OnPage(advanced(), IDC_NUM_COMBO_0));
  ui::PressChordIn(Box(IDC_HERO_SKILL_1), {VK_MENU, 'Z'});  // a key of preset 1
  ui::ScreenshotNextMessageBox("preset-refused-in-dialog");
  ui::Click(OnPage(advanced(), IDC_NUM_COMBO_1));
  EXPECT_EQ(MessageBoxesWith(SetRefused(u"Alt + Z", u"英雄的六技能快捷键：技能1")), 1);
  EXPECT_FALSE(Checked(advanced(), IDC_NUM_COMBO_1));
  EXPECT_TRUE(Checked(advanced(), IDC_NUM_COMBO_0));  // the preset that stays on
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], 0);
}

TEST_F(SettingsPagesTest, ChatKeySets) {
  ui::Click(OnPage(advanced(), IDC_CHAT_KEYS_FN));  // already selected: nothing at all
  EXPECT_TRUE(ui::TakeMessageBoxes().empty());
  ui::Click(OnPage(advanced(), IDC_CHAT_KEYS_DIGIT));
  EXPECT_EQ(Config().m_nQuickChatIndex[0], 0);
  ui::Click(OnPage(advanced(), IDC_CHAT_KEYS_FN));
  EXPECT_EQ(Config().m_nQuickChatIndex[0], 1);

  ui::Click(OnPage(advanced(), IDC_NUM_COMBO_2));  // Alt+1 ... Alt+6
  ui::Click(OnPage(advanced(), IDC_CHAT_KEYS_DIGIT));
  EXPECT_EQ(MessageBoxesWith(SetRefused(u"Alt + 1",
                                        u"组合快捷键：小键盘 Num784512 = 组合键 "
                                        u"Alt + 1, Alt + 2, Alt + 3, Alt + 4, "
                                        u"Alt + 5, Alt + 6")),
            1);
  EXPECT_EQ(Config().m_nQuickChatIndex[0], 1);
  EXPECT_TRUE(Checked(advanced(), IDC_CHAT_KEYS_FN));
  EXPECT_FALSE(Checked(advanced(), IDC_CHAT_KEYS_DIGIT));
}

// Restore through the link: cancelling the confirmation changes nothing; confirming clears both
// pages of the current scheme and leaves the other schemes alone.
TEST_F(SettingsPagesTest, RestoreLinkClearsTheCurrentScheme) {
  auto fill = [this] {
    ui::PressKeyIn(Box(IDC_HERO_SKILL_1), 'Q');
    ui::PressKeyIn(Box(IDC_COMBO_KEY_D), 'W');
    ui::PressKeyIn(Box(IDC_COMBO_KEY_B), 'E');
    ui::PressKeyIn(Box(IDC_TOGGLE_ENABLE), 'R');
    ui::Click(OnPage(basic(), IDC_START_JSQ));
    ui::Click(OnPage(advanced(), IDC_NUM_COMBO_0));
    ui::Click(OnPage(advanced(), IDC_CHAT_KEYS_DIGIT));
    Config().SetQuickChatMsg(-1, 0, "gg");
  };
  ChooseScheme(2);
  fill();
  ChooseScheme(1);
  fill();
  advanced().RefreshControls();

  ui::PushModalScript([](CDialog& prompt) { ui::Click(GetDlgItem(prompt.m_hWnd, IDCANCEL)); });
  ui::Click(Item(dialog, IDC_LINK_RESTORE));
  ui::PumpMessages();
  EXPECT_EQ(ui::PendingModalScripts(), 0u);
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_1), u"Q");
  EXPECT_EQ(Config().m_nNumComboKeyIndex[1], 0);

  ui::PushModalScript([](CDialog& prompt) {
    ui::Screenshot("restore-confirmation", prompt.m_hWnd);
    ui::Click(GetDlgItem(prompt.m_hWnd, IDOK));
  });
  ui::Click(Item(dialog, IDC_LINK_RESTORE));
  ui::PumpMessages();
  for (const KeyBox& box : kBasicKeyBoxes) {
    EXPECT_EQ(BoxText(box.id), u"") << box.id;
    EXPECT_EQ(ReadKeySlot(Config(), box.slot), KEY_NONE) << box.id;
  }
  for (const KeyBox& box : kToggleKeyBoxes) EXPECT_EQ(BoxText(box.id), u"") << box.id;
  for (const OptionField& option : kOptionFields) EXPECT_FALSE(Checked(basic(), option.box));
  EXPECT_FALSE(Config().m_bStartJSQ[1]);
  EXPECT_EQ(Config().m_nNumComboKeyIndex[1], -1);
  EXPECT_EQ(Config().m_nQuickChatIndex[1], 1);
  EXPECT_EQ(Config().m_wHotkeyContrlKey[1], KEY_NONE);
  EXPECT_EQ(Config().m_mapQuickChat[1].at(0), "");
  EXPECT_EQ(ChatItem(0), u"喊话1：");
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
  ui::PressKeyIn(Box(IDC_TOGGLE_FBLOOD), 'Q');
  ui::PressKeyIn(Box(IDC_REMAP_SRC_1), 'E');
  ui::PushMessageBoxAnswer(IDCANCEL);
  ui::Click(Item(dialog, IDC_LINK_RECOMMEND));
  ui::PumpMessages();
  std::vector<ui::MessageBoxSeen> asked = ui::TakeMessageBoxes();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, ResourceString(IDS_RECOMMEND_CONFIRM));
  EXPECT_EQ(asked[0].caption, ResourceString(IDS_RECOMMEND_CAPTION));
  EXPECT_EQ(asked[0].buttons, MB_OKCANCEL);
  EXPECT_EQ(asked[0].owner, dialog.m_hWnd);
  EXPECT_EQ(BoxText(IDC_TOGGLE_FBLOOD), u"Q");

  ui::PushMessageBoxAnswer(IDOK);
  ui::Click(Item(dialog, IDC_LINK_RECOMMEND));
  ui::PumpMessages();
  for (const RecommendedKey& key : kRecommendedKeys) {
    EXPECT_EQ(BoxText(key.boxId), key.text) << key.boxId;
    EXPECT_EQ(ReadKeySlot(Config(), key.slot), key.value) << key.boxId;
  }
  EXPECT_EQ(BoxText(IDC_REMAP_SRC_1), u"");
  EXPECT_EQ(BoxText(IDC_TOGGLE_FBLOOD), u"");
  EXPECT_EQ(Config().m_wShowFBloodKey[0], KEY_NONE);
  for (const OptionField& option : kOptionFields) EXPECT_TRUE(Checked(basic(), option.box));

  ChooseScheme(1);
  ChooseScheme(0);
  EXPECT_EQ(BoxText(IDC_ITEM_NUM7), u"Alt + 1");
  EXPECT_EQ(BoxText(IDC_HERO_SKILL_1), u"C");
}

// Editing a quick-chat message in place stores it as UTF-8 in the current scheme.
TEST_F(SettingsPagesTest, ChatMessageEditedInPlace) {
  ChooseScheme(1);
  CEditableListBox& list = advanced().m_lbChat;
  ui::DoubleClickListItem(OnPage(advanced(), IDC_CHAT_LIST), 2);
  ASSERT_EQ(ui::Focus(), list.m_editItem.m_hWnd);
  ui::TypeText(u"gg 好");
  ui::Screenshot("chat-message-edit", dialog.m_hWnd);
  ui::PressKey(VK_RETURN);
  ui::PumpMessages();
  EXPECT_EQ(ui::ListText(list.m_hWnd, 2), u"喊话3：gg 好");
  EXPECT_EQ(Config().m_mapQuickChat[1].at(2), "gg \xE5\xA5\xBD");
  EXPECT_EQ(Config().m_mapQuickChat[0].at(2), "");
}

// A configuration as a player fills it in, typed and clicked into both pages; the pictures of
// the README are taken here.
TEST_F(SettingsPagesTest, FilledConfigurationOnBothPages) {
  struct Typed {
    int id;
    std::vector<int> keys;
    const char16_t* text;
  };
  const Typed typed[] = {
      {IDC_HERO_SKILL_1, {'Q'}, u"Q"},
      {IDC_HERO_SKILL_2, {'W'}, u"W"},
      {IDC_HERO_SKILL_3, {'E'}, u"E"},
      {IDC_HERO_SKILL_4, {'R'}, u"R"},
      {IDC_HERO_SKILL_5, {'D'}, u"D"},
      {IDC_HERO_SKILL_6, {'F'}, u"F"},
      {IDC_ITEM_NUM7, {VK_MENU, '1'}, u"Alt + 1"},
      {IDC_ITEM_NUM8, {VK_MENU, '2'}, u"Alt + 2"},
      {IDC_ITEM_NUM4, {VK_MENU, '3'}, u"Alt + 3"},
      {IDC_ITEM_NUM5, {VK_MENU, '4'}, u"Alt + 4"},
      {IDC_ITEM_NUM1, {VK_MENU, '5'}, u"Alt + 5"},
      {IDC_ITEM_NUM2, {VK_MENU, '6'}, u"Alt + 6"},
      {IDC_REMAP_SRC_1, {VK_SPACE}, u"SPACE"},
      {IDC_REMAP_DEST_1, {'H'}, u"H"},
      {IDC_MOUSE_WHEEL_UP, {'Z'}, u"Z"},
      {IDC_MOUSE_WHEEL_DOWN, {'X'}, u"X"},
      {IDC_TOGGLE_ENABLE, {0x7B}, u"F12"},
      {IDC_TOGGLE_LOCK_MOUSE, {0x78}, u"F9"},
      {IDC_TOGGLE_QUICK_CHAT, {0x7A}, u"F11"},
  };
  for (const Typed& key : typed) {
    SCOPED_TRACE(key.id);
    const HWND box = Box(key.id);
    if (!ui::Visible(box)) ui::Click(Item(dialog, IDC_SWITCH_PAGE));
    ui::Click(box);
    for (int vk : key.keys) ui::KeyDown(vk);
    for (auto vk = key.keys.rbegin(); vk != key.keys.rend(); ++vk) ui::KeyUp(*vk);
    EXPECT_EQ(BoxText(key.id), key.text);
  }
  for (int id : {IDC_LOCK_MOUSE, IDC_SHOW_FBLOOD, IDC_SHOW_EBLOOD, IDC_START_JSQ})
    ui::Click(OnPage(basic(), id));
  EXPECT_TRUE(Config().m_bLockMouse[0]);
  EXPECT_TRUE(Config().m_bStartJSQ[0]);
  ui::Screenshot("basic-page", dialog.m_hWnd);

  const HWND chat = OnPage(advanced(), IDC_CHAT_LIST);
  const char16_t* messages[] = {u"集合！", u"推塔", u"gg"};
  for (int i = 0; i < 3; ++i) {
    ui::DoubleClickListItem(chat, i);
    ui::TypeText(messages[i]);
    ui::PressKey(VK_RETURN);
    ui::PumpMessages();
    EXPECT_EQ(ui::ListText(chat, i), ChatItemPrefix(i) + messages[i]);
  }
  ui::Click(OnPage(advanced(), IDC_NUM_COMBO_1));
  EXPECT_EQ(Config().m_nNumComboKeyIndex[0], 1);
  ui::Screenshot("advanced-page", dialog.m_hWnd);
  EXPECT_TRUE(ui::TakeMessageBoxes().empty());
}

// With quick chat on Alt+1..8 and a toggle hotkey on Alt+F1, restore and the recommended scheme
// both end with the Alt+F1..F8 set in the model and on the radio, and no key bound twice.
// (Caught: the radio showed Alt+F1~F8 while the model kept Alt+1..8, and the recommended
// item keys Alt+1..6 stayed beside the Alt+1..8 chat keys.)
TEST_F(SettingsPagesTest, RestoreAndRecommendedShowTheChatKeySetReallySet) {
  for (const bool recommended : {false, true}) {
    SCOPED_TRACE(recommended ? "recommended" : "restore");
    ui::Click(OnPage(advanced(), IDC_CHAT_KEYS_DIGIT));
    ui::PressChordIn(Box(IDC_TOGGLE_QUICK_CHAT), {VK_MENU, 0x70});
    ASSERT_EQ(Config().m_nQuickChatIndex[0], 0);
    ASSERT_EQ(Config().m_wQuickChatKey[0], 0x7004);
    if (recommended) {
      ui::PushMessageBoxAnswer(IDOK);
      ui::Click(Item(dialog, IDC_LINK_RECOMMEND));
    } else {
      ui::PushModalScript([](CDialog& prompt) { ui::Click(GetDlgItem(prompt.m_hWnd, IDOK)); });
      ui::Click(Item(dialog, IDC_LINK_RESTORE));
    }
    ui::PumpMessages();
    EXPECT_EQ(Config().m_nQuickChatIndex[0], 1);
    EXPECT_TRUE(Checked(advanced(), IDC_CHAT_KEYS_FN));
    EXPECT_FALSE(Checked(advanced(), IDC_CHAT_KEYS_DIGIT));
    EXPECT_EQ(Config().m_wQuickChatKey[0], KEY_NONE);
    EXPECT_EQ(Config().m_mapItemKey[0].at(0x67), recommended ? 0x3104 : KEY_NONE);
    ui::TakeMessageBoxes();
  }
}

}  // namespace
