// In-place editing of the quick-chat list on the advanced page, on both window backends
// (ui_driver.h): opening the editor over an item, writing the text back, the notifications and
// the 41-byte UTF-8 limit.
#include <string>

#include "ui/DlgKeyforgeHelper.h"
#include "ui/EditableListBox.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

class EditableListBoxTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
    ui::Show(dialog.m_hWnd);
    ui::Click(Item(dialog, IDC_SWITCH_PAGE));
    list = &dialog.m_pageAdvanced.m_lbChat;
  }
  CEdit& editor() { return list->m_editItem; }
  std::string Message(int slot) { return Config().m_mapQuickChat[0].at(slot); }

  CDlgKeyforgeHelper dialog;
  CEditableListBox* list = nullptr;
};

TEST_F(EditableListBoxTest, EditorOpensOverTheTextAfterThePrefix) {
  ASSERT_TRUE(IsWindow(editor().m_hWnd));
  EXPECT_EQ(GetParent(editor().m_hWnd), list->m_hWnd);
  EXPECT_EQ(GetDlgCtrlID(editor().m_hWnd), CEditableListBox::kEditorId);
  EXPECT_EQ(SendMessageW(editor().m_hWnd, EM_GETLIMITTEXT), 41);

  Config().SetQuickChatMsg(-1, 4, "gl hf");
  dialog.m_pageAdvanced.RefreshControls();
  ui::DoubleClickListItem(list->m_hWnd, 4);
  EXPECT_TRUE(list->m_bEditing);
  EXPECT_EQ(list->m_nEditIndex, 4);
  EXPECT_EQ(ui::Text(editor().m_hWnd), u"gl hf");
  EXPECT_EQ(ui::Focus(), editor().m_hWnd);
  EXPECT_TRUE(ui::Visible(editor().m_hWnd));

  // Right of the prefix, measured in the page's font, over the rest of the item.
  RECT item;
  list->GetItemRect(4, &item);
  SIZE prefix;
  {
    CClientDC dc(list);
    dc.SelectObject(dialog.m_pageAdvanced.GetFont());
    dc.GetTextExtentPoint32W(u"喊话5：", &prefix);
  }
  RECT r;
  editor().GetWindowRect(&r);
  POINT topLeft{r.left, r.top};
  ScreenToClient(list->m_hWnd, &topLeft);
  EXPECT_EQ(topLeft.x, item.left + prefix.cx + ScaleForDpi(2, GetDpiForWindow(list->m_hWnd)));
  EXPECT_EQ(topLeft.y, item.top);
  EXPECT_EQ(r.right - r.left, item.right - topLeft.x);
  EXPECT_EQ(r.Height(), item.Height());
}

// Enter writes prefix + text back at the same index and the page stores the message; the
// editor's loss of focus that follows only notifies again.
TEST_F(EditableListBoxTest, EnterWritesTheItemBack) {
  ui::DoubleClickListItem(list->m_hWnd, 4);
  ui::TypeText(u"加油");
  ui::PressKey(VK_RETURN);
  EXPECT_FALSE(list->m_bEditing);
  EXPECT_FALSE(ui::Visible(editor().m_hWnd));
  EXPECT_EQ(ui::Text(editor().m_hWnd), u"");
  EXPECT_EQ(ui::ListText(list->m_hWnd, 4), u"喊话5：加油");
  EXPECT_EQ(ui::ListCount(list->m_hWnd), 8);
  ui::PumpMessages();
  EXPECT_EQ(Message(4), "\xE5\x8A\xA0\xE6\xB2\xB9");

  // Leaving the editor ends the edit too.
  ui::DoubleClickListItem(list->m_hWnd, 0);
  ui::TypeText(u"x");
  ui::Click(GetDlgItem(dialog.m_pageAdvanced.m_hWnd, IDC_TOGGLE_ENABLE));
  ui::PumpMessages();
  EXPECT_EQ(ui::ListText(list->m_hWnd, 0), u"喊话1：x");
  EXPECT_EQ(Message(0), "x");
  EXPECT_EQ(Message(4), "\xE5\x8A\xA0\xE6\xB2\xB9");
}

// Enter in the list without an open edit only notifies, with an index the page ignores. (The
// list is always full, so the user cannot double-click beside its items.)
TEST_F(EditableListBoxTest, NothingToEdit) {
  ui::PressKeyIn(list->m_hWnd, VK_RETURN);
  EXPECT_FALSE(list->m_bEditing);
  EXPECT_NE(ui::Focus(), editor().m_hWnd);
  ui::PumpMessages();
  EXPECT_EQ(list->m_nEditIndex, -1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Message(i), "");
}

// Typed or pasted text is cut back to 41 bytes of UTF-8, with the caret or selection kept
// inside what is left.
TEST_F(EditableListBoxTest, TextIsHeldTo41Utf8Bytes) {
  struct Row {
    std::u16string start;  // the editor's text before
    int selStart, selEnd;  // the selection the new text replaces
    std::u16string typed;
    std::u16string result;
    int caretStart, caretEnd;
  };
  const std::u16string a40(40, u'a');
  const Row rows[] = {
      {u"", 0, 0, std::u16string(42, u'a'), std::u16string(41, u'a'), 41, 41},
      {u"", 0, 0, std::u16string(14, u'中'), std::u16string(13, u'中'), 13, 13},
      {a40, 40, 40, u"中", a40, 40, 40},
      // A paste over a selection in the middle: the text is cut after its 20th character
      // (40 bytes) and the caret stays where the paste left it.
      {std::u16string(20, u'a') + std::u16string(7, u'中'), 5, 15, std::u16string(6, u'中'),
       std::u16string(5, u'a') + std::u16string(6, u'中') + std::u16string(5, u'a') +
           std::u16string(4, u'中'),
       11, 11},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.result.size());
    ui::DoubleClickListItem(list->m_hWnd, 1);
    editor().SetWindowTextW(row.start);
    editor().SetSel(row.selStart, row.selEnd);
    if (row.typed.size() > 1 && row.selStart != row.selEnd)
      editor().ReplaceSel(row.typed);
    else
      ui::TypeText(row.typed);
    EXPECT_EQ(ui::Text(editor().m_hWnd), row.result);
    int start = 0, end = 0;
    editor().GetSel(start, end);
    EXPECT_EQ(start, row.caretStart);
    EXPECT_EQ(end, row.caretEnd);
    ui::PressKey(VK_RETURN);
    ui::PumpMessages();
    EXPECT_EQ(Utf8ToWide(Message(1)), row.result);
  }
}

}  // namespace
