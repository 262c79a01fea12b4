// Driving the headless window framework from tests (Linux only; the Windows build has real
// windows and real input instead).
//
// Windows are in-memory objects built from the same dialog templates as on Windows. Geometry is
// in pixels. At 96 DPI the dialog base units are 6 x 13 pixels (x = dlu * 6 / 4, y = dlu * 13 /
// 8, as MulDiv rounds), a window with a caption has a 3-pixel frame on every side and a
// 19-pixel caption, one with only a modal or dialog frame the 3-pixel frame, one with WS_BORDER
// 1 pixel, and the system font is 16 pixels high. At another DPI (SetDpi) the base units, the
// frame, the caption, the system font and the template fonts (points at the DPI) scale by
// dpi / 96, the base units unrounded (x = dlu * 6 * dpi / 384), the others rounded. A window
// takes the DPI when it is made (a child its parent's). Top-level windows are placed on a
// 1024 x 768 screen, whose whole area is the work area unless SetWorkArea says otherwise.
//
// Text metrics: a font of height h (|h| of CreateFontW; the system font of a new DC is 16 at 96
// DPI) gives every UTF-16 unit below 0x80 a width of h / 2 and every other unit a width of h,
// and a line height of h. DrawTextW with DT_CALCRECT | DT_WORDBREAK breaks lines after the
// last unit that fits (and at line breaks).
//
// Input: the functions below deliver key and mouse messages as the modal loop does with queued
// input: PreTranslateMessage from the target window up to its top-level dialog, then, if no one
// consumed the message, key-downs of characters are translated to WM_CHAR and the message is
// dispatched. Posted messages are then delivered until the queue is empty. Key state
// (plat::GetAsyncKeyState) follows the keys pressed and released here.
//
// Modal dialogs: CDialog::DoModal creates the dialog, then runs the next script of the queue
// (PushModalScript) with the dialog; the script acts like the user (clicks, keys) and ends the
// dialog (a click on OK / Cancel, or EndDialog). A script that returns with the dialog still
// open, or an empty script queue, closes it like the close box (WM_CLOSE, so IDCANCEL for a
// plain dialog); if it still refuses to end, DoModal returns IDCANCEL. Nested DoModal calls
// (a dialog opened from a script's click) take the next script in the queue.
//
// Message boxes: each MessageBoxW / AfxMessageBox is recorded and answered from the answer queue
// (PushMessageBoxAnswer); with the queue empty, MB_OK boxes are answered IDOK, MB_YESNO boxes
// IDNO and all others IDCANCEL.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework/afx.h"

namespace plat::test {

// Forgets all queued scripts, answers, recorded boxes, posted messages, held keys, mouse
// tracking and the focus; destroys every window still alive; back to 96 DPI and the whole
// screen as the work area. Call it between tests.
void Reset();

// ---- Display scale -------------------------------------------------------------------------

// The screen's DPI for the windows made from now on.
void SetDpi(UINT dpi);
// The system moves the top-level window to a monitor of another DPI: the window and its
// children take `dpi`, and the window gets WM_DPICHANGED (wParam: the DPI twice, lParam: the
// suggested rectangle, its size scaled and its top-left corner kept).
void ChangeWindowDpi(HWND window, UINT dpi);
// The work area of the screen (GetWorkAreaForWindow).
void SetWorkArea(const RECT& area);

// ---- Keyboard (to the focus window) ----------------------------------------------------------

// (Key presses and chords are made of these by the tests' driver, tests/support/ui_driver.h.)
void KeyDown(int vk);  // WM_KEYDOWN, or WM_SYSKEYDOWN while Alt is held without Ctrl
void KeyUp(int vk);    // WM_KEYUP, or WM_SYSKEYUP likewise
// WM_CHAR for every UTF-16 unit of text (no key-downs), as an input method would deliver them.
void TypeText(std::u16string_view text);

// ---- Mouse -------------------------------------------------------------------------------

// A left click: the control takes the focus (buttons and edits), then
// - push button / check box / radio button: BM_CLICK (auto boxes toggle, BN_CLICKED to parent)
// - static with SS_NOTIFY: STN_CLICKED to the parent
// - others: WM_LBUTTONDOWN / WM_LBUTTONUP only.
void Click(HWND wnd);
// The user chooses entry `index` of a combo box: the selection changes and CBN_SELCHANGE goes
// to the parent.
void SelectComboItem(HWND combo, int index);
// The user selects item `index` of a list box (LBN_SELCHANGE) and double-clicks it
// (LBN_DBLCLK), both only with LBS_NOTIFY. index -1 double-clicks an empty area: the selection
// stays as it was and only LBN_DBLCLK is sent.
void DoubleClickListItem(HWND list, int index);
// The mouse moves onto wnd (WM_SETCURSOR, WM_MOUSEMOVE), leaving the window it was over
// before (WM_MOUSELEAVE there when it asked for it with TrackMouseEvent). Null: off all windows.
void MoveMouseTo(HWND wnd);
// The caption's close box of a top-level window (WM_SYSCOMMAND SC_CLOSE).
void CloseBox(HWND wnd);

// Delivers posted messages until none is left.
void PumpMessages();

// ---- Modal dialogs and message boxes ------------------------------------------------------

void PushModalScript(std::function<void(CDialog& dialog)> script);
// The number of scripts not yet taken by a DoModal.
size_t PendingModalScripts();

void PushMessageBoxAnswer(int answer);
struct MessageBoxRecord {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;
  int answer;
};
// Every box shown since the last Reset / TakeMessageBoxes, oldest first; the log is emptied.
std::vector<MessageBoxRecord> TakeMessageBoxes();

// ---- Looking at windows ----------------------------------------------------------------------

// What WM_PAINT drew last: every DrawTextW call, and FillSolidRect calls as fills.
struct DrawnText {
  std::u16string text;
  RECT rect;
  UINT format;
  COLORREF color;
  std::u16string face;  // the selected font; empty for the DC's system font
  int height;
  bool underline;
};
struct PaintRecord {
  int paintCount = 0;  // WM_PAINT messages handled so far
  std::vector<DrawnText> texts;
  std::vector<std::pair<RECT, COLORREF>> fills;
};
// Paints the window now if it has an invalid area (as UpdateWindow), then returns the record.
PaintRecord Painted(HWND wnd);
// True if the window has been invalidated and not painted since.
bool NeedsPaint(HWND wnd);

// The system cursor id of the last SetCursor (IDC_HAND, ...); 0 when none was set.
unsigned CurrentCursor();

// The window class of a window: "#32770" for dialogs, "Button", "Edit", "Static", "ListBox",
// "ComboBox", "tooltips_class32".
std::u16string ClassName(HWND wnd);

// Every direct child of a window, in creation (tab) order.
std::vector<HWND> Children(HWND wnd);

// The top-level windows alive, oldest first.
std::vector<HWND> TopLevelWindows();

// The text an active tooltip shows for the window `tool` (CToolTipCtrl::SetWindowTool); empty
// when none does.
std::u16string ToolTipText(HWND tool);

}  // namespace plat::test
