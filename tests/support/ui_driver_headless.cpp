// The window tests' user on the headless window framework (platform/framework/headless.h).
#include <gtest/gtest.h>

#include "platform/framework/headless.h"
#include "support/ui_driver.h"

namespace ui {

using namespace plat;

// Plays the user for the window tests by turning each action into a call on the headless
// framework's test hooks or into an ordinary window call or message, and reads the windows' state
// back the same way. Clicks, combo picks and list double-clicks first check that their target is
// shown, and otherwise fail the test without acting. Scripts and answers for modal windows are
// pushed to the framework, which also hands back the message boxes it recorded.
const bool kHeadless = true;

void Reset() {
  test::Reset();
}

void Show(HWND window) {
  ShowWindow(window, SW_SHOW);
}

void KeyDown(int vk) {
  test::KeyDown(vk);
}
void KeyUp(int vk) {
  test::KeyUp(vk);
}
void TypeText(std::u16string_view text) {
  test::TypeText(text);
}
void FocusOn(HWND control) {
  SetFocus(control);
}

namespace {
// The user can point only at what is on screen; the real windows would take the click
// somewhere else.
bool OnScreen(HWND window) {
  if (IsWindowVisible(window)) return true;
  ADD_FAILURE() << "the mouse points at a window that is not shown";
  // ADD_FAILURE records the failure but lets the test run on, so callers must skip their action on
  // false.
  return false;
}
}  // namespace

void Click(HWND control) {
  if (OnScreen(control)) test::Click(control);
}
void SelectComboItem(HWND combo, int index) {
  if (OnScreen(combo)) test::SelectComboItem(combo, index);
}
void DoubleClickListItem(HWND list, int index) {
  if (!OnScreen(list)) return;
  // An item out of view is first scrolled into it with the wheel.
  RECT client;
  GetClientRect(list, &client);
  // A negative index skips the scrolling, and ten notches at most keep an item that never fits
  // from looping forever.
  for (int notch = 0; index >= 0 && notch < 10; ++notch) {
    RECT item;
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // Both edges must be inside: with a client height of 100, an item from 90 to 106 still needs a
    // notch.
    if (item.top >= 0 && item.bottom <= client.bottom) break;
    SetFocus(list);
    // A positive delta scrolls up, towards an item above the top edge; 120 is one wheel notch.
    const int delta = item.top < 0 ? 120 : -120;
    // The high word of wParam carries the signed delta, -120 as 0xFF88; the zero low word means no
    // key or button is held.
    SendMessageW(list, WM_MOUSEWHEEL, static_cast<WPARAM>(MakeLParam(0, static_cast<UINT>(delta))));
  }
  test::DoubleClickListItem(list, index);
}
void MoveMouseTo(HWND window) {
  test::MoveMouseTo(window);
}
void CloseBox(HWND window) {
  test::CloseBox(window);
}
void PumpMessages() {
  test::PumpMessages();
}

void PushModalScript(std::function<void(CDialog&)> script) {
  test::PushModalScript(std::move(script));
}
size_t PendingModalScripts() {
  return test::PendingModalScripts();
}
void PushMessageBoxAnswer(int answer) {
  test::PushMessageBoxAnswer(answer);
}
std::vector<MessageBoxSeen> TakeMessageBoxes() {
  std::vector<MessageBoxSeen> seen;
  // The mask keeps just the button set of the type: MB_YESNO with MB_ICONQUESTION, 0x24, is seen
  // as 4.
  for (const test::MessageBoxRecord& box : test::TakeMessageBoxes())
    seen.push_back(MessageBoxSeen{box.owner, box.text, box.caption, box.type & 0xF, box.answer});
  return seen;
}

std::u16string Text(HWND window) {
  return GetWindowTextW(window);
}
bool Checked(HWND button) {
  return SendMessageW(button, BM_GETCHECK) == BST_CHECKED;
}

namespace {
std::u16string ItemText(HWND box, UINT lengthMessage, UINT textMessage, int index) {
  LRESULT length = SendMessageW(box, lengthMessage, static_cast<WPARAM>(index));
  // A bad index answers with a negative error, which as a size would become a huge allocation.
  if (length < 0) return {};
  // One unit more than the length, because the control also writes the terminating null; the
  // resize below cuts it off again.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  LRESULT copied = SendMessageW(box, textMessage, static_cast<WPARAM>(index),
                                reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
  return text;
}
}  // namespace

int ListCount(HWND list) {
  return static_cast<int>(SendMessageW(list, LB_GETCOUNT));
}
std::u16string ListText(HWND list, int index) {
  return ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, index);
}
int ListSelection(HWND list) {
  return static_cast<int>(SendMessageW(list, LB_GETCURSEL));
}
int ComboCount(HWND combo) {
  return static_cast<int>(SendMessageW(combo, CB_GETCOUNT));
}
std::u16string ComboText(HWND combo, int index) {
  return ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}
int ComboSelection(HWND combo) {
  return static_cast<int>(SendMessageW(combo, CB_GETCURSEL));
}
HWND Focus() {
  return GetFocus();
}
bool Visible(HWND window) {
  return IsWindowVisible(window);
}
std::u16string ClassName(HWND window) {
  return test::ClassName(window);
}
std::vector<HWND> Children(HWND window) {
  return test::Children(window);
}
std::vector<HWND> TopLevelWindows() {
  return test::TopLevelWindows();
}

RECT DialogUnitsToPixels(HWND dialog, RECT units) {
  MapDialogRect(dialog, &units);
  return units;
}

RECT RectIn(HWND parent, HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  // Only the corner is mapped and the size is added back: a window at screen 110,220 sized 50 by
  // 20, in a parent whose client area starts at 100,200, gives 10,20,60,40.
  POINT topLeft{r.left, r.top};
  ScreenToClient(parent, &topLeft);
  return RECT{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
}

bool ShowsColor(HWND window, COLORREF color) {
  const test::PaintRecord record = test::Painted(window);
  // Empty text shows no colour, so it doesn't count.
  for (const test::DrawnText& text : record.texts)
    if (text.color == color && !text.text.empty()) return true;
  for (const auto& fill : record.fills)
    if (fill.second == color) return true;
  return false;
}

unsigned CurrentCursor() {
  return test::CurrentCursor();
}

std::vector<unsigned> DisplayDpis() {
  return {96, 120, 144, 192};
}
void UseDisplayDpi(unsigned dpi) {
  test::SetDpi(dpi);
}
void ChangeDpi(HWND window, unsigned dpi) {
  test::ChangeWindowDpi(window, dpi);
  // Handles whatever the change left queued before the test looks at the window.
  test::PumpMessages();
}

void Screenshot(const char*, HWND) {}
void ScreenshotNextMessageBox(const char*) {}

}  // namespace ui
