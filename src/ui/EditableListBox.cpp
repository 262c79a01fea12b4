#include "ui/EditableListBox.h"

#include <algorithm>

#include "ui/ChatText.h"
#include "ui/UiStrings.h"

using namespace plat;

const UINT UM_EDITABLE_LIST_BOX_EDIT_END = RegisterWindowMessageW(u"UM_EDITABLE_LIST_BOX_EDIT_END");

namespace {
// Set while the list box changes the editor's text itself, so the change handler leaves it.
bool g_bSettingEditText = false;
}  // namespace

BEGIN_MESSAGE_MAP(CEditableListBox, CListBox)
ON_WM_CREATE()
ON_CONTROL_REFLECT(LBN_DBLCLK, &CEditableListBox::BeginEdit)
ON_EN_KILLFOCUS(CEditableListBox::kEditorId, &CEditableListBox::EndEdit)
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_EN_CHANGE(CEditableListBox::kEditorId, &CEditableListBox::LimitEditText)
END_MESSAGE_MAP()

CEditableListBox::~CEditableListBox() = default;

void CEditableListBox::PreSubclassWindow() {
  if (!m_editItem.GetSafeHwnd() &&
      m_editItem.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_WANTRETURN, RECT{}, this,
                        kEditorId)) {
    if (CWnd* parent = GetParent()) m_editItem.SetFont(parent->GetFont(), true);
  }
  if (m_editItem.GetSafeHwnd()) m_editItem.SetLimitText(kChatEditMaxChars);
  CListBox::PreSubclassWindow();
}

bool CEditableListBox::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == static_cast<WPARAM>(VK_RETURN) &&
      (msg->hwnd == m_hWnd || msg->hwnd == m_editItem.GetSafeHwnd())) {
    EndEdit();
    return true;
  }
  return CListBox::PreTranslateMessage(msg);
}

int CEditableListBox::OnCreate(CREATESTRUCTW* cs) {
  return CListBox::OnCreate(cs) == -1 ? -1 : 0;
}

void CEditableListBox::BeginEdit() {
  const int index = GetCurSel();
  if (index == LB_ERR) return;
  m_nEditIndex = index;
  m_bEditing = true;

  const std::u16string text = GetText(index);
  RECT item;
  GetItemRect(index, &item);
  const std::u16string prefix = ChatItemPrefix(index);
  SIZE prefixSize;
  {
    CClientDC dc(this);
    CWnd* parent = GetParent();
    const HFONT old = dc.SelectObject(parent ? parent->GetFont() : nullptr);
    dc.GetTextExtentPoint32W(prefix, &prefixSize);
    dc.SelectObject(old);
  }
  const int left = item.left + prefixSize.cx + ScaleForDpi(2, GetDpiForWindow(m_hWnd));

  if (!m_editItem.GetSafeHwnd()) return;
  m_editItem.SetWindowPos(nullptr, left, item.top, item.right - left, item.Height(), SWP_NOZORDER);
  m_editItem.SetFocus();
  m_editItem.SetSel(0, -1);
  m_editItem.SendMessageW(EM_SCROLLCARET);
  m_editItem.ShowWindow(SW_SHOW);
  m_editItem.SetWindowTextW(text.substr(std::min(prefix.size(), text.size())));
}

// Hiding the editor usually takes its focus and so runs this a second time: only the
// notification is posted again.
void CEditableListBox::EndEdit() {
  if (m_bEditing) {
    m_bEditing = false;
    if (m_editItem.GetSafeHwnd()) {
      m_editItem.ShowWindow(SW_HIDE);
      const std::u16string text = m_editItem.GetWindowTextW();
      // Deleted and inserted at the same index, so the item keeps its place in a sorted list.
      DeleteString(static_cast<UINT>(m_nEditIndex));
      InsertString(m_nEditIndex, ChatItemPrefix(m_nEditIndex) + text);
      m_editItem.SetWindowTextW(u"");
    }
  }
  if (CWnd* parent = GetParent())
    parent->PostMessageW(UM_EDITABLE_LIST_BOX_EDIT_END, static_cast<WPARAM>(m_nEditIndex), 0);
}

// Cuts the editor's text back to what fits 41 bytes of UTF-8 and keeps the caret or the
// selection inside what is left.
void CEditableListBox::LimitEditText() {
  if (g_bSettingEditText) return;
  const std::u16string text = m_editItem.GetWindowTextW();
  const size_t kept = FitUtf8Length(text);
  if (kept == text.size()) return;

  int start = 0, end = 0;
  m_editItem.GetSel(start, end);
  g_bSettingEditText = true;
  m_editItem.SetWindowTextW(text.substr(0, kept));
  g_bSettingEditText = false;
  const int k = static_cast<int>(kept);
  if (start >= k)
    m_editItem.SetSel(k, k);
  else
    m_editItem.SetSel(start, std::min(k, end));
  m_editItem.SendMessageW(EM_SCROLLCARET);
}

void CEditableListBox::OnVScroll(UINT, UINT, CWnd*) {
  Default();
  RedrawWhileEditing();
}

bool CEditableListBox::OnMouseWheel(UINT, short, POINT) {
  const LRESULT result = Default();
  RedrawWhileEditing();
  return result != 0;
}

// The editor stays where it is when the list scrolls; the list is redrawn around it.
void CEditableListBox::RedrawWhileEditing() {
  if (m_bEditing) RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
