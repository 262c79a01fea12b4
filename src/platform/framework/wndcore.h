// Inside the window framework: what its portable part (afx.cpp) and each platform's window code
// (posix/, win32/) ask of each other. Nothing outside src/platform includes this.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/framework/afx.h"

namespace plat {

// The framework's access to the private state of the classes.
struct WndAccess {
  static const MSG*& CurrentMsg(CWnd& wnd) { return wnd.m_pCurrentMsg; }
  static bool& ModalRunning(CDialog& dialog) { return dialog.m_bModalRunning; }
};

namespace detail {

// ---- Provided by the platform ----

// From now on the window's messages go to wnd (through CallObject). False if it has an object.
bool AttachWindow(HWND hwnd, CWnd* wnd);
// Gives the window its own processing back.
void DetachWindow(HWND hwnd);
CWnd* AttachedObject(HWND hwnd);
// The processing the window would get without its object (the class's or the dialog manager's).
LRESULT CallOriginalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the dialog of template `id` from the current resource module. `dialog` is attached
// before WM_CREATE; the controls exist before WM_INITDIALOG. Null when the template is missing,
// or WM_CREATE returned -1 (the window is then destroyed).
HWND CreateDialogWindow(CDialog* dialog, UINT id, HWND parent);
// A child control of a standard class, attached to wnd.
HWND CreateChildWindow(CWnd* wnd, uint32_t exStyle, const char16_t* className,
                       std::u16string_view text, uint32_t style, const RECT& rect, HWND parent,
                       int id);

// Runs messages until the dialog's modal flag is cleared (EndDialog); then returns.
void RunModalLoop(CDialog* dialog);
// Lets a waiting modal loop see that its flag changed.
void WakeModalLoop();
// The dialog manager for an input message of the dialog's windows: Enter, Escape and Tab act on
// the dialog; any other message is translated and dispatched. True when it took the message.
bool IsDialogMessageW(HWND dialog, MSG* msg);
// The window that owns new modal dialogs and message boxes: the active top-level window.
HWND ActiveWindow();
// The next window with the same parent, in creation order; null after the last.
HWND NextSibling(HWND hwnd);
// A rectangle of template dialog units in pixels of `dialog` at `dpi` with the template font
// `font`, as the dialog manager would place it there.
void TemplateUnitsToPixels(HWND dialog, HFONT font, UINT dpi, RECT* rect);

// ---- Provided by afx.cpp ----

// Delivers a message to the object attached to its window.
LRESULT CallObject(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window is gone: its object (if any) and wrapper let go of the handle.
void WindowDestroyed(HWND hwnd);

}  // namespace detail
}  // namespace plat
