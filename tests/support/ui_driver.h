// The user of the settings windows, for window tests written once and run on both window
// backends: the headless windows of the Linux build (ui_driver_headless.cpp, over
// platform/framework/headless.h) and real windows in the Windows test program under wine64 on Xvfb
// (tests/win/gui/ui_driver_win32.cpp: real input through SendInput, controls read with Win32
// calls).
//
// Every action returns once the windows have handled it: the headless side delivers the
// messages at once; the Windows side sends the input and then runs the thread's messages, with
// the PreTranslateMessage walk of the framework's modal loop, until none is left.
//
// Modal dialogs and message boxes: a test queues what the user will do in the next modal
// dialog (PushModalScript) and how the next message boxes are answered (PushMessageBoxAnswer)
// before the action that opens them. The script runs inside the dialog's own modal loop, with
// the dialog shown; a dialog left open when its script returns, or one opened with no script
// queued, is closed with its close box. A message box without a queued answer is answered
// with OK (MB_OK), No (MB_YESNO) or Cancel (any other buttons). Every box is recorded.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/afx.h"

namespace ui {

using plat::HWND;

// True for the headless windows of the Linux build.
extern const bool kHeadless;

// Closes every window still open, forgets queued scripts, answers and recorded boxes, and
// releases held keys. Call it between tests.
void Reset();

// Shows a top-level window on screen and makes it the foreground window, so that it takes the
// user's input.
void Show(HWND window);

// ---- Keyboard (to the focus window) ------------------------------------------------------

void KeyDown(int vk);
void KeyUp(int vk);
void PressKey(int vk);
// Holds the keys in order, then releases them in reverse: PressChord({VK_CONTROL, VK_MENU, 'Q'}).
void PressChord(std::initializer_list<int> vks);
// Types the text as an input method delivers it: one WM_CHAR per UTF-16 unit.
void TypeText(std::u16string_view text);
// Gives `control` the keyboard focus (SetFocus), its window in front to take the user's keys.
void FocusOn(HWND control);
// FocusOn(control), then the key or chord.
void PressKeyIn(HWND control, int vk);
void PressChordIn(HWND control, std::initializer_list<int> vks);

// ---- Mouse -------------------------------------------------------------------------------

// A left click in the middle of the control (nothing for a disabled one).
void Click(HWND control);
// The user opens the combo box's list and clicks entry `index`.
void SelectComboItem(HWND combo, int index);
// A double-click on item `index` of a list box, scrolled into view with the mouse wheel first if
// it is out of view; -1 double-clicks the empty area below the last item.
void DoubleClickListItem(HWND list, int index);
// The mouse moves onto the middle of `window`; null moves it off every window.
void MoveMouseTo(HWND window);
// The close box of a top-level window's caption.
void CloseBox(HWND window);

// Handles every message waiting.
void PumpMessages();

// ---- Modal dialogs and message boxes ------------------------------------------------------

void PushModalScript(std::function<void(plat::CDialog& dialog)> script);
size_t PendingModalScripts();  // scripts not yet taken by a modal dialog

void PushMessageBoxAnswer(int answer);
struct MessageBoxSeen {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  plat::UINT buttons;  // MB_OK, MB_OKCANCEL, MB_YESNO
  int answer;
};
// Every box shown since the last Reset / TakeMessageBoxes, oldest first; the log is emptied.
std::vector<MessageBoxSeen> TakeMessageBoxes();

// ---- Reading the windows -----------------------------------------------------------------

std::u16string Text(HWND window);
bool Checked(HWND button);
int ListCount(HWND list);
std::u16string ListText(HWND list, int index);
int ListSelection(HWND list);  // -1 without one
int ComboCount(HWND combo);
std::u16string ComboText(HWND combo, int index);
int ComboSelection(HWND combo);  // -1 without one
HWND Focus();
bool Visible(HWND window);  // the window and its parents have WS_VISIBLE
// The window class: "#32770" for dialogs, "Button", "Edit", "Static", "ListBox", "ComboBox",
// "tooltips_class32".
std::u16string ClassName(HWND window);
// The direct children of a window, in tab order.
std::vector<HWND> Children(HWND window);
// The top-level windows of the test's windows (no input-method windows), in any order.
std::vector<HWND> TopLevelWindows();
// A rectangle of dialog units of `dialog` in pixels (MapDialogRect).
plat::RECT DialogUnitsToPixels(HWND dialog, plat::RECT units);
// The window's rectangle in the client coordinates of `parent`.
plat::RECT RectIn(HWND parent, HWND window);
// True if the window shows something in `color`: a text drawn or an area filled with it.
bool ShowsColor(HWND window, plat::COLORREF color);
// The system cursor (IDC_HAND, IDC_ARROW) shown now; 0 when another one is.
unsigned CurrentCursor();

// ---- Display scale ---------------------------------------------------------------------------

// The DPIs a test can open windows at: headless, 96, 120, 144 and 192 (the 100 %, 125 %, 150 %
// and 200 % displays); on real windows only the system's, which the test stage sets in the Wine
// prefix for each run (HKCU\Control Panel\Desktop\LogPixels).
std::vector<unsigned> DisplayDpis();
// Windows opened from now on take `dpi`, one of DisplayDpis().
void UseDisplayDpi(unsigned dpi);
// The top-level window is moved to a monitor of another DPI, as a per-monitor aware host's
// would be: WM_DPICHANGED with the suggested rectangle (the size scaled, the top-left corner
// kept). (Wine has one DPI for every monitor: there the message alone is sent.)
void ChangeDpi(HWND window, unsigned dpi);

// ---- Pictures ----------------------------------------------------------------------------

// On the Windows side with KF_SCREENSHOT_DIR set: hands the window to the test stage, which
// saves <dir>/<name>.png of it (<name>-<dpi>.png at a DPI other than 96), and waits until that
// is done. Nothing on the headless side.
void Screenshot(const char* name, HWND window);
// The same for the next message box, taken before it is answered.
void ScreenshotNextMessageBox(const char* name);

}  // namespace ui
