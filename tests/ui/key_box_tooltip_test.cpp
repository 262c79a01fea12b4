// The key boxes' tooltips on the headless window system, read from the tooltip the page keeps
// for each box. (On real windows the tooltip is shown to the mouse: tests/win/gui.)
#include <string>

#include "platform/framework/headless.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui/KeySlots.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

class KeyBoxToolTipTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
  }
  HWND Box(int id) {
    for (const KeyBox& box : kToggleKeyBoxes)
      if (box.id == id) return Item(dialog.m_pageAdvanced, id);
    return Item(dialog.m_pageBasic, id);
  }
  std::u16string BoxText(int id) { return ui::Text(Box(id)); }
  void ChooseScheme(int scheme) { test::SelectComboItem(Item(dialog, IDC_SCHEME_COMBO), scheme); }

  CDlgKeyforgeHelper dialog;
};

// Each key box has a tooltip with its whole text and the binding it edits, and a text too wide
// for the box is shown from its end: the caret stands after the last character, which scrolls
// a box with ES_AUTOHSCROLL there.
TEST_F(KeyBoxToolTipTest, KeyBoxesShowTheirWholeTextInATooltip) {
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
    ui::PressChordIn(Box(row.box), {VK_CONTROL, VK_MENU, 'Q'});
    EXPECT_EQ(BoxText(row.box), u"CTRL + Alt + Q");
    EXPECT_EQ(test::ToolTipText(Box(row.box)), std::u16string(u"CTRL + Alt + Q\n") + row.binding);
    const LRESULT selection = SendMessageW(Box(row.box), EM_GETSEL);
    EXPECT_EQ(LoWord(static_cast<std::uintptr_t>(selection)), 14u);
    EXPECT_EQ(HiWord(static_cast<std::uintptr_t>(selection)), 14u);
    ui::PressKeyIn(Box(row.box), VK_DELETE);
    EXPECT_EQ(test::ToolTipText(Box(row.box)), row.binding);
  }
  // Filled by a refresh (another scheme) as well.
  ASSERT_TRUE(Config().SetHeroSkillKey(1, 2, 0x4602, true));
  ChooseScheme(1);
  EXPECT_EQ(test::ToolTipText(Box(IDC_HERO_SKILL_3)), u"CTRL + F\n英雄的六技能快捷键：技能3");
}

}  // namespace
