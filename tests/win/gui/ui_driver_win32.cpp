// The window tests' user on real windows: keys and mouse through SendInput, the thread's
// messages run as the framework's modal loop runs them, controls read with Win32 calls.
//
// Modal dialogs and message boxes run their own loops. A thread timer reaches into them: its
// messages are left alone by PumpMessages below, so the timer acts only inside a loop that is
// not the test's own (a DoModal or a message box). There it answers a message box, or runs the
// next script in a modal dialog it has not seen before.
#include <gtest/gtest.h>

#include "support/ui_driver.h"

// <windows.h> after the portable headers: its macros share their constants' names.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>

namespace ui {
namespace {

struct User {
  std::deque<std::function<void(plat::CDialog&)>> scripts;
  std::deque<int> answers;
  std::vector<MessageBoxSeen> boxes;
  std::set<HWND> dialogsSeen;  // shown by the test, or already given their script
  std::string nextBoxShot;
  UINT_PTR timer = 0;
};

User& U() {
  static User user;
  return user;
}

void CALLBACK OnUserTimer(HWND, UINT, UINT_PTR, DWORD);

// Keeps the timer running while the test acts.
void Arm() {
  if (!U().timer) U().timer = ::SetTimer(nullptr, 0, 15, OnUserTimer);
}

bool IsUserTimer(const ::MSG& msg) {
  return msg.message == WM_TIMER && !msg.hwnd &&
         msg.lParam == reinterpret_cast<LPARAM>(&OnUserTimer);
}

std::u16string WindowText(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(window, text.data(), length + 1);
  return std::u16string(text.begin(), text.begin() + (copied > 0 ? copied : 0));
}

std::u16string ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return std::u16string(name, name + std::wcslen(name));
}

// A dialog of the system (a message box): a dialog window without a framework object.
bool IsForeignDialog(HWND window) {
  return ClassOf(window) == u"#32770" && !plat::CWnd::FromHandlePermanent(window);
}

// One message, as the framework's modal loop handles it: the PreTranslateMessage walk up to
// the top-level window, then the dialog manager of a system dialog, then translation and
// dispatch.
void Handle(::MSG& msg) {
  if (msg.hwnd) {
    HWND top = ::GetAncestor(msg.hwnd, GA_ROOT);
    plat::MSG walked{msg.hwnd, msg.message, msg.wParam, msg.lParam};
    if (plat::WalkPreTranslateTree(top, &walked)) return;
    if (top && IsForeignDialog(top) && ::IsDialogMessageW(top, &msg)) return;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

// Runs the thread's messages until none has come for a moment. (Input sent with SendInput is
// queued at once: what it brings about is handled before this returns.)
void Pump() {
  for (int quiet = 0; quiet < 2;) {
    bool any = false;
    ::MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (IsUserTimer(msg)) continue;
      any = true;
      Handle(msg);
    }
    if (any) {
      quiet = 0;
    } else {
      ++quiet;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
  }
}

// How much slower than wine64 the programs run (KF_GUI_TIME_SCALE: 4 under the emulated
// 32-bit Wine).
DWORD TimeScale() {
  static const DWORD scale = [] {
    const char* text = std::getenv("KF_GUI_TIME_SCALE");
    const int value = text ? std::atoi(text) : 1;
    return static_cast<DWORD>(value > 0 ? value : 1);
  }();
  return scale;
}

// Runs the thread's messages for at least `ms` milliseconds (times the time scale unless `exact`):
// for what the system delivers late, such as the keyboard state Wine takes again from the X
// server when a window is activated.
void Settle(DWORD ms, bool exact = false) {
  if (!exact) ms *= TimeScale();
  const DWORD start = ::GetTickCount();
  do {
    Pump();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (::GetTickCount() - start < ms);
  Pump();
}

bool IsExtendedKey(int vk) {
  switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_DIVIDE:
    case VK_NUMLOCK:
      return true;
    default:
      return false;
  }
}

void SendInputKey(int vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = static_cast<WORD>(vk);
  in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
  in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  ::SendInput(1, &in, sizeof(in));
}

bool IsModifier(int vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

// The modifiers the user holds down.
std::set<int>& HeldModifiers() {
  static std::set<int> held;
  return held;
}

void SendKey(int vk, bool up) {
  Arm();
  if (IsModifier(vk)) {
    if (up) {
      HeldModifiers().erase(vk);
    } else {
      HeldModifiers().insert(vk);
    }
  } else if (!up) {
    // When a window gets the X focus, Wine takes the keyboard state again from the X server,
    // which never saw the keys SendInput pressed: a modifier the user holds may have been let
    // go. It is pressed again, as the user would find it.
    Pump();
    for (int held : HeldModifiers()) {
      if (::GetAsyncKeyState(held) >= 0) {
        SendInputKey(held, false);
        Pump();
      }
    }
  }
  SendInputKey(vk, up);
  Pump();
  // A modifier let go by such a late keyboard state is pressed again.
  if (IsModifier(vk) && !up && ::GetAsyncKeyState(vk) >= 0) {
    SendInputKey(vk, false);
    Pump();
  }
}

// The window that takes the user's keys must belong to the foreground window.
void BringForward(HWND window) {
  HWND top = ::GetAncestor(window, GA_ROOT);
  if (top && ::IsWindowVisible(top) && ::GetForegroundWindow() != top) {
    ::SetForegroundWindow(top);
    Settle(150);
  }
}

POINT Center(HWND window) {
  ::RECT r;
  ::GetWindowRect(window, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void MouseTo(POINT at) {
  Arm();
  INPUT in{};
  in.type = INPUT_MOUSE;
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  in.mi.dx = (at.x * 65536 + width / 2) / width;
  in.mi.dy = (at.y * 65536 + height / 2) / height;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof(in));
  Pump();
  POINT now;
  if (::GetCursorPos(&now) && (now.x != at.x || now.y != at.y)) {
    ::SetCursorPos(at.x, at.y);
    Pump();
  }
}

void MouseButton(bool up) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
  ::SendInput(1, &in, sizeof(in));
  Pump();
}

// The user can point only at what is on screen.
bool OnScreen(HWND window) {
  if (::IsWindowVisible(window)) return true;
  ADD_FAILURE() << "the mouse points at a window that is not shown";
  return false;
}

void ClickAt(POINT at, int clicks) {
  // Two clicks on one spot within the double-click time make a double-click: a user who means
  // separate clicks waits that long.
  static DWORD lastTime = 0;
  static POINT lastAt{-100, -100};
  const DWORD since = ::GetTickCount() - lastTime;
  if (since < ::GetDoubleClickTime() &&
      std::abs(at.x - lastAt.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
      std::abs(at.y - lastAt.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK)) {
    Settle(::GetDoubleClickTime() - since + 20, true);
  }
  MouseTo(at);
  for (int i = 0; i < clicks; ++i) {
    MouseButton(false);
    MouseButton(true);
  }
  lastTime = ::GetTickCount();
  lastAt = at;
}

// A callback of the Win32 convention (stdcall on i686), which a lambda is not.
BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> ThreadWindows() {
  std::vector<HWND> windows;
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool FileExists(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

// Hands the screen area to the test stage (<name>.ready holds its geometry) and waits, at most
// 15 s, until the stage has saved the picture (<name>.done). At a DPI other than 96 the name
// ends in -<dpi>.
void OfferScreenshot(const std::string& name, const ::RECT& r) {
  const char* dir = std::getenv("KF_SCREENSHOT_DIR");
  if (!dir) return;
  const unsigned dpi = plat::GetDpiForWindow(nullptr);
  const std::string base = std::string(dir) + "\\" + name +
                           (dpi == USER_DEFAULT_SCREEN_DPI ? "" : "-" + std::to_string(dpi));
  if (FILE* f = std::fopen((base + ".ready").c_str(), "wb")) {
    std::fprintf(f, "%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    std::fclose(f);
  }
  for (int i = 0; i < 300 && !FileExists(base + ".done"); ++i) {
    Pump();
    ::Sleep(50);
  }
}

// The message box's text: its longest static text (the icon is a static without text).
std::u16string BoxText(HWND box) {
  std::u16string text;
  for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) != u"Static") continue;
    std::u16string t = WindowText(child);
    if (t.size() > text.size()) text = t;
  }
  return text;
}

void AnswerMessageBox(HWND box) {
  User& user = U();
  UINT buttons = MB_OK;
  if (::GetDlgItem(box, IDYES) && ::GetDlgItem(box, IDNO)) {
    buttons = MB_YESNO;
  } else if (::GetDlgItem(box, IDCANCEL)) {
    buttons = MB_OKCANCEL;
  }
  int answer = buttons == MB_OK ? IDOK : buttons == MB_YESNO ? IDNO : IDCANCEL;
  if (!user.answers.empty()) {
    answer = user.answers.front();
    user.answers.pop_front();
  }
  user.boxes.push_back(
      MessageBoxSeen{::GetWindow(box, GW_OWNER), BoxText(box), WindowText(box), buttons, answer});
  if (!user.nextBoxShot.empty()) {
    // The box over the window it belongs to.
    std::string name;
    name.swap(user.nextBoxShot);
    ::RECT r;
    ::GetWindowRect(box, &r);
    if (HWND owner = ::GetWindow(box, GW_OWNER)) {
      ::RECT o;
      ::GetWindowRect(owner, &o);
      ::UnionRect(&r, &r, &o);
    }
    OfferScreenshot(name, r);
  }
  HWND button = ::GetDlgItem(box, answer);
  if (button) {
    ClickAt(Center(button), 1);
  }
  if (::IsWindow(box) && ::IsWindowVisible(box)) ::EndDialog(box, answer);
}

// Runs the next script in a modal dialog of the framework; closes it with its close box if it
// is still open afterwards.
void RunScript(HWND window) {
  User& user = U();
  user.dialogsSeen.insert(window);
  auto* dialog = dynamic_cast<plat::CDialog*>(plat::CWnd::FromHandlePermanent(window));
  if (!dialog) return;
  ::UpdateWindow(window);
  Settle(150);
  if (!user.scripts.empty()) {
    auto script = std::move(user.scripts.front());
    user.scripts.pop_front();
    script(*dialog);
    Pump();
  }
  if (::IsWindow(window) && ::IsWindowVisible(window)) {
    ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
  }
  // The loop may have gone to sleep on the message that ended it, which Pump took.
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

void CALLBACK OnUserTimer(HWND, UINT, UINT_PTR, DWORD) {
  static bool acting = false;
  if (acting) return;
  std::vector<HWND> tops = ThreadWindows();
  for (HWND window : tops) {
    if (!::IsWindowVisible(window) || !IsForeignDialog(window)) continue;
    acting = true;
    AnswerMessageBox(window);
    acting = false;
    return;
  }
  for (HWND window : tops) {
    if (!::IsWindowVisible(window) || !::IsWindowEnabled(window) || U().dialogsSeen.count(window) ||
        ClassOf(window) != u"#32770") {
      continue;
    }
    // The script may open further modal dialogs and boxes: the timer acts inside them.
    RunScript(window);
    return;
  }
}

}  // namespace

const bool kHeadless = false;

void Reset() {
  User& user = U();
  for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
    if (::GetAsyncKeyState(vk) < 0) SendKey(vk, true);
  }
  HeldModifiers().clear();
  for (HWND window : ThreadWindows()) {
    if (ClassOf(window) == u"#32770") ::DestroyWindow(window);
  }
  Pump();
  if (user.timer) ::KillTimer(nullptr, user.timer);
  user = User();
}

void Show(HWND window) {
  Arm();
  U().dialogsSeen.insert(window);
  ::SetWindowPos(window, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ::SetForegroundWindow(window);
  ::UpdateWindow(window);
  Settle(300);
}

void KeyDown(int vk) {
  SendKey(vk, false);
}
void KeyUp(int vk) {
  SendKey(vk, true);
}

void TypeText(std::u16string_view text) {
  Arm();
  for (char16_t c : text) {
    INPUT in[2] = {};
    for (INPUT& i : in) {
      i.type = INPUT_KEYBOARD;
      i.ki.wScan = c;
      i.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    Pump();
  }
}

void FocusOn(HWND control) {
  BringForward(control);
  ::SetFocus(control);
}

void Click(HWND control) {
  if (!OnScreen(control) || !::IsWindowEnabled(control)) return;
  BringForward(control);
  ClickAt(Center(control), 1);
}

void SelectComboItem(HWND combo, int index) {
  if (!OnScreen(combo)) return;
  BringForward(combo);
  ClickAt(Center(combo), 1);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (::GetComboBoxInfo(combo, &info) && info.hwndList && ::IsWindowVisible(info.hwndList)) {
    ::RECT item{};
    if (::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
      POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
      ::ClientToScreen(info.hwndList, &at);
      ClickAt(at, 1);
    }
  }
}

void DoubleClickListItem(HWND list, int index) {
  if (!OnScreen(list)) return;
  BringForward(list);
  ::RECT r{};
  POINT at;
  // An item out of view is first scrolled into it with the wheel.
  ::RECT client;
  ::GetClientRect(list, &client);
  for (int notch = 0; index >= 0 && notch < 10; ++notch) {
    ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    if (r.top >= 0 && r.bottom <= client.bottom) break;
    MouseTo(Center(list));
    ::SetFocus(list);
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(r.top < 0 ? WHEEL_DELTA : -WHEEL_DELTA);
    ::SendInput(1, &wheel, sizeof(wheel));
    Pump();
  }
  if (index >= 0) {
    ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    at = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  } else {
    // Below the last item, inside the list's client area.
    ::GetClientRect(list, &r);
    at = POINT{r.right / 2, r.bottom - 2};
  }
  ::ClientToScreen(list, &at);
  ClickAt(at, 2);
}

void MoveMouseTo(HWND window) {
  if (window) {
    MouseTo(Center(window));
  } else {
    MouseTo(POINT{::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2});
    // Off the program's windows, Wine sees the mouse leave only when it next looks, within the
    // hover time.
    UINT hover = 400;
    ::SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    Settle(hover + 100);
  }
}

void CloseBox(HWND window) {
  Arm();
  ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
}

void PumpMessages() {
  Pump();
}

void PushModalScript(std::function<void(plat::CDialog&)> script) {
  Arm();
  U().scripts.push_back(std::move(script));
}
size_t PendingModalScripts() {
  return U().scripts.size();
}
void PushMessageBoxAnswer(int answer) {
  Arm();
  U().answers.push_back(answer);
}
std::vector<MessageBoxSeen> TakeMessageBoxes() {
  std::vector<MessageBoxSeen> boxes;
  boxes.swap(U().boxes);
  return boxes;
}

std::u16string Text(HWND window) {
  return WindowText(window);
}
bool Checked(HWND button) {
  return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

namespace {
std::u16string ItemText(HWND box, UINT lengthMessage, UINT textMessage, int index) {
  LRESULT length = ::SendMessageW(box, lengthMessage, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT copied = ::SendMessageW(box, textMessage, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(text.data()));
  return std::u16string(text.begin(), text.begin() + (copied > 0 ? copied : 0));
}
}  // namespace

int ListCount(HWND list) {
  return static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
}
std::u16string ListText(HWND list, int index) {
  return ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, index);
}
int ListSelection(HWND list) {
  return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
}
int ComboCount(HWND combo) {
  return static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
}
std::u16string ComboText(HWND combo, int index) {
  return ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}
int ComboSelection(HWND combo) {
  return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
}
HWND Focus() {
  return ::GetFocus();
}
bool Visible(HWND window) {
  return ::IsWindowVisible(window) != 0;
}
std::u16string ClassName(HWND window) {
  return ClassOf(window);
}

std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  for (HWND window : ThreadWindows()) {
    const std::u16string cls = ClassOf(window);
    if (cls != u"IME" && cls != u"MSCTFIME UI") windows.push_back(window);
  }
  return windows;
}

plat::RECT DialogUnitsToPixels(HWND dialog, plat::RECT units) {
  ::RECT r{units.left, units.top, units.right, units.bottom};
  ::MapDialogRect(dialog, &r);
  return plat::RECT{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                    static_cast<int>(r.bottom)};
}

plat::RECT RectIn(HWND parent, HWND window) {
  ::RECT r;
  ::GetWindowRect(window, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<::POINT*>(&r), 2);
  return plat::RECT{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                    static_cast<int>(r.bottom)};
}

// Looks at the window's pixels on screen.
bool ShowsColor(HWND window, plat::COLORREF color) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  ::RECT r;
  ::GetClientRect(window, &r);
  HDC dc = ::GetDC(window);
  bool found = false;
  for (int y = 0; y < r.bottom && !found; ++y)
    for (int x = 0; x < r.right && !found; ++x) found = ::GetPixel(dc, x, y) == color;
  ::ReleaseDC(window, dc);
  return found;
}

unsigned CurrentCursor() {
  HCURSOR now = ::GetCursor();
  for (unsigned id : {32649u, 32512u}) {  // IDC_HAND, IDC_ARROW
    if (now == ::LoadCursorW(nullptr, MAKEINTRESOURCEW(id))) return id;
  }
  return 0;
}

std::vector<unsigned> DisplayDpis() {
  return {plat::GetDpiForWindow(nullptr)};
}

void UseDisplayDpi(unsigned dpi) {
  EXPECT_EQ(dpi, plat::GetDpiForWindow(nullptr)) << "the system's DPI is set in the Wine prefix";
}

void ChangeDpi(HWND window, unsigned dpi) {
  ::RECT r;
  ::GetWindowRect(window, &r);
  const unsigned from = plat::GetDpiForWindow(window);
  r.right = r.left + plat::ScaleForDpi(r.right - r.left, dpi, from);
  r.bottom = r.top + plat::ScaleForDpi(r.bottom - r.top, dpi, from);
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
  Pump();
}

void Screenshot(const char* name, HWND window) {
  ::UpdateWindow(window);
  Pump();
  ::RECT r;
  ::GetWindowRect(window, &r);
  OfferScreenshot(name, r);
}

void ScreenshotNextMessageBox(const char* name) {
  U().nextBoxShot = name;
}

}  // namespace ui
