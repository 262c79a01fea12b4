// Headless input: the path of queued messages (PreTranslateMessage chain, translation,
// dispatch) and the test's keyboard and mouse.
#include "platform/framework/keystate.h"
#include "platform/framework/posix/wndstate.h"
#include "platform/framework/wndcore.h"

namespace plat {
namespace posix {
namespace {

// The climb stops at the first window without the child style. A pop-up dialog therefore ends its
// own chain, although its parent field may name an owner.
HWND TopLevelOf(HWND hwnd) {
  while (IsAlive(hwnd) && IsChildStyle(hwnd) && hwnd->parent) hwnd = hwnd->parent;
  return hwnd;
}

bool Held(int vk) {
  return GetAsyncKeyState(vk) < 0;
}

// TranslateMessage: the character a key-down types, or 0.
char16_t CharacterOf(int vk) {
  // Letter key codes equal the capitals, so adding 32 gives the small letter: 65 ('A') becomes 97
  // ('a'). Only Shift matters here, and it does not change the digits below.
  if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>(Held(VK_SHIFT) ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return static_cast<char16_t>(vk);
  switch (vk) {
    case VK_BACK:
      return u'\b';
    case VK_TAB:
      return u'\t';
    case VK_RETURN:
      return u'\r';
    case VK_ESCAPE:
      return 0x1B;
    case VK_SPACE:
      return u' ';
    default:
      return 0;
  }
}

// The client area starts at 0,0, so half its right and bottom is the centre: 75 x 23 gives x 37 in
// the low word and y 11 in the high word.
LPARAM ClientCenter(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return MakeLParam(static_cast<UINT>(r.right / 2), static_cast<UINT>(r.bottom / 2));
}

// The window that key input goes to: the focus, else the active window.
HWND KeyTarget() {
  HWND focus = GetFocus();
  return focus ? focus : detail::ActiveWindow();
}

// Alt without Ctrl makes system key messages (Ctrl+Alt+key arrives as WM_KEYDOWN).
bool SystemKey(int vk) {
  // When Alt itself is released, its state is already up by the time this runs; the test on `vk`
  // still makes that release a WM_SYSKEYUP.
  return (vk == VK_MENU || Held(VK_MENU)) && !Held(VK_CONTROL);
}

void SendKey(int vk, bool down) {
  // The key state changes before the message is read, as GetAsyncKeyState would see it.
  SetAsyncKeyStateForTest(vk, down);
  bool system = SystemKey(vk);
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // The low bits are a repeat count of 1, bit 29 says Alt is held, and bits 30 and 31 mark a
  // release.
  LPARAM lParam = 1 | (Held(VK_MENU) ? (1 << 29) : 0) | (down ? 0 : (3 << 30));
  HWND target = KeyTarget();
  // The key state has changed by now even if no window takes the message.
  if (!target) return;
  DeliverInput(MSG{target, message, static_cast<WPARAM>(vk), lParam});
  test::PumpMessages();
}

}  // namespace

void TranslateAndDispatch(const MSG& msg) {
  if (msg.message == WM_KEYDOWN) {
    if (char16_t c = CharacterOf(static_cast<int>(msg.wParam))) {
      // The character goes to the front of the queue, so it is delivered ahead of messages that
      // were already waiting. It arrives only once the queue is pumped, after the key-down below
      // has been handled. System key-downs type nothing.
      PostedMessages().push_front(MSG{msg.hwnd, WM_CHAR, c, msg.lParam});
    }
  }
  SendMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void DeliverInput(MSG msg) {
  // A posted message can outlive its window; it is dropped here.
  if (!IsAlive(msg.hwnd)) return;
  // True means the message is used up. IsDialogMessageW, for one, dispatches messages itself
  // before returning true, so going on would deliver them twice.
  if (WalkPreTranslateTree(TopLevelOf(msg.hwnd), &msg)) return;
  TranslateAndDispatch(msg);
}

}  // namespace posix

using namespace posix;

namespace test {

void Reset() {
  ForgetAllWindows();
  ClearModalState();
  for (int vk = 0; vk < 256; ++vk) SetAsyncKeyStateForTest(vk, false);
}

void PumpMessages() {
  std::deque<MSG>& posted = PostedMessages();
  while (!posted.empty()) {
    // The message is copied and removed before delivery, because its handler may post more or pump
    // this same queue again, as a modal dialog does.
    MSG msg = posted.front();
    posted.pop_front();
    DeliverInput(msg);
  }
}

void KeyDown(int vk) {
  SendKey(vk, true);
}
void KeyUp(int vk) {
  SendKey(vk, false);
}

void TypeText(std::u16string_view text) {
  for (char16_t c : text) {
    // The target is looked up again for each unit, since handling one may move the focus or close
    // the window.
    if (HWND target = KeyTarget()) DeliverInput(MSG{target, WM_CHAR, c, 1});
    PumpMessages();
  }
}

void Click(HWND wnd) {
  if (!IsAlive(wnd) || !IsWindowEnabled(wnd)) return;
  MoveMouseTo(wnd);
  LPARAM at = ClientCenter(wnd);
  // The 1 is the left button held (MK_LBUTTON). Posted messages run between press and release, and
  // if they destroy the window, DeliverInput drops the release.
  DeliverInput(MSG{wnd, WM_LBUTTONDOWN, 1, at});
  PumpMessages();
  DeliverInput(MSG{wnd, WM_LBUTTONUP, 0, at});
  PumpMessages();
}

void SelectComboItem(HWND combo, int index) {
  if (!IsAlive(combo)) return;
  SetFocus(combo);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
  // Setting the selection by message does not notify the parent, so the notification a user's
  // choice would cause is sent separately.
  Notify(combo, CBN_SELCHANGE);
  PumpMessages();
}

void DoubleClickListItem(HWND list, int index) {
  if (!IsAlive(list)) return;
  SetFocus(list);
  bool notify = (list->style & LBS_NOTIFY) != 0;
  // The selection is set even without LBS_NOTIFY. An index the list rejects gives LB_ERR, which
  // suppresses LBN_SELCHANGE but not the double-click below.
  if (index >= 0 && SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index)) != LB_ERR &&
      notify) {
    Notify(list, LBN_SELCHANGE);
  }
  if (notify) Notify(list, LBN_DBLCLK);
  PumpMessages();
}

void MoveMouseTo(HWND wnd) {
  // A reference to the shared record of where the mouse is, so the assignment below is what the
  // next move compares with.
  HWND& over = MouseWindow();
  if (over != wnd) {
    if (IsAlive(over) && over->trackLeave) {
      // A leave request serves once: the flag is cleared before the message is posted, and the
      // window must ask again to hear of the next leave.
      over->trackLeave = false;
      PostMessageW(over, WM_MOUSELEAVE);
    }
    over = wnd;
  }
  if (IsAlive(wnd)) {
    // HTCLIENT (1) in the low word, the mouse message in the high word.
    SendMessageW(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd), MakeLParam(1, WM_MOUSEMOVE));
    DeliverInput(MSG{wnd, WM_MOUSEMOVE, 0, ClientCenter(wnd)});
  }
  PumpMessages();
}

void CloseBox(HWND wnd) {
  SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE);
  PumpMessages();
}

PaintRecord Painted(HWND wnd) {
  if (!IsAlive(wnd)) return {};
  // Painting refills the record through CPaintDC, so it has to come before the copy is returned.
  UpdateWindow(wnd);
  return wnd->paint;
}

bool NeedsPaint(HWND wnd) {
  return IsAlive(wnd) && wnd->invalid;
}

unsigned CurrentCursor() {
  return CursorId();
}

std::u16string ClassName(HWND wnd) {
  return IsAlive(wnd) ? wnd->className : std::u16string();
}

std::vector<HWND> Children(HWND wnd) {
  return IsAlive(wnd) ? wnd->children : std::vector<HWND>();
}

std::vector<HWND> TopLevelWindows() {
  return LivingTopLevels();
}

}  // namespace test
}  // namespace plat
