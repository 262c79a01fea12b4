/*
 * Passes a settings page's key messages to the key capture before the dialog sees them, and
 * carries out its answers on screen. PreTranslateMessage finds the key box by window handle and
 * adds the live modifier state; the capture calls back through ShowBoxText and ShowKeyRefused.
 */
#include "ui/KeyCapturePage.h"

#include "platform/framework/keystate.h"
#include "resource.h"
#include "ui/UiStrings.h"

using namespace plat;

namespace {

KeyEvent EventOf(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return KeyEvent::KeyDown;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return KeyEvent::KeyUp;
    default:
      return KeyEvent::Other;
  }
}

// The high bit of the returned short means the key is down now, and makes the value negative.
bool IsHeld(int vk) {
  return GetAsyncKeyState(vk) < 0;
}

}  // namespace

bool CKeyCapturePage::PreTranslateMessage(MSG* msg) {
  const KeyEvent event = EventOf(msg->message);
  // FindBox gives null for other windows, yet the capture still runs, so Enter is swallowed there
  // too.
  if (event != KeyEvent::Other &&
      m_capture.Filter(event, static_cast<unsigned>(msg->wParam & 0xFF), FindBox(msg->hwnd),
                       IsHeld(VK_CONTROL), IsHeld(VK_MENU), *m_pEditConfig, *this))
    return true;
  return CDialog::PreTranslateMessage(msg);
}

void CKeyCapturePage::DetachInputMethods() {
  for (size_t i = 0; i < m_nBoxes; ++i) {
    const HWND box = ::plat::GetDlgItem(m_hWnd, m_pBoxes[i].id);
    if (!IsWindow(box)) continue;
    // A context obtained here must be released even after it is detached from the box.
    if (const HIMC context = ImmGetContext(box)) {
      ImmAssociateContext(box, nullptr);
      ImmReleaseContext(box, context);
    }
  }
}

void CKeyCapturePage::ShowKeyBoxTexts() {
  for (size_t i = 0; i < m_nBoxes; ++i)
    ShowInBox(m_pBoxes[i].id, KeySlotText(*m_pEditConfig, m_pBoxes[i].slot));
}

void CKeyCapturePage::EmptyKeyBoxes() {
  for (size_t i = 0; i < m_nBoxes; ++i) ShowInBox(m_pBoxes[i].id, u"");
}

void CKeyCapturePage::ShowInBox(int id, const std::u16string& text) {
  SetDlgItemTextW(id, text);
  const HWND box = ::plat::GetDlgItem(m_hWnd, id);
  const auto end = static_cast<WPARAM>(text.size());
  // The caret at the end scrolls a box with ES_AUTOHSCROLL there when the text does not fit.
  ::plat::SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
  ::plat::SendMessageW(box, EM_SCROLLCARET, 0, 0);
  for (size_t i = 0; i < m_nBoxes; ++i) {
    if (m_pBoxes[i].id != id) continue;
    // The first box shown creates the tooltip window and the others reuse it; an id outside the
    // table gets its text but no tooltip.
    if (!m_toolTip.GetSafeHwnd() && m_toolTip.Create(this, 0)) m_toolTip.Activate(true);
    m_toolTip.SetWindowTool(box, KeyBoxToolTip(*m_pEditConfig, m_pBoxes[i].slot, text));
  }
}

const KeyBox* CKeyCapturePage::FindBox(HWND hwnd) const {
  // Without this, a null handle would match a table entry whose control does not exist, since
  // GetDlgItem gives null for it.
  if (!hwnd) return nullptr;
  for (size_t i = 0; i < m_nBoxes; ++i)
    if (::plat::GetDlgItem(m_hWnd, m_pBoxes[i].id) == hwnd) return &m_pBoxes[i];
  return nullptr;
}

void CKeyCapturePage::ShowBoxText(const KeyBox& box, const std::u16string& text) {
  ShowInBox(box.id, text);
}

void CKeyCapturePage::ShowKeyRefused(const KeyConflict& heldBy) {
  ShowUiMessage(KeyRefusalText(*m_pEditConfig, heldBy));
}
