// Windows, messages and the few user-interface services the settings dialogs need, shaped like
// Win32: handles, message and style constants with their Win32 names and values, and free
// functions with the Win32 names (W forms). The MFC-like classes built on them are in afx.h.
//
// Two implementations: win32/ forwards to the real API; posix/ keeps windows as in-memory
// objects (see headless.h for what a test can do with them). The constants live in namespace
// plat; in a file that also includes <windows.h>, include the platform headers first (its
// macros of the same names would otherwise rewrite these declarations).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framework/message.h"  // RegisterWindowMessageW

// The handle types are pointers to the same incomplete structs that <windows.h> declares, so a
// plat::HWND is a Win32 HWND on Windows and no conversion is needed at that boundary.
struct HWND__;
struct HFONT__;
struct HDC__;
struct HIMC__;
struct HICON__;

namespace plat {

using HWND = ::HWND__*;
using HFONT = ::HFONT__*;
using HDC = ::HDC__*;
using HIMC = ::HIMC__*;
using HCURSOR = ::HICON__*;
using HDWP = void*;

using UINT = unsigned;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;

struct POINT {
  int x = 0;
  int y = 0;
};
struct SIZE {
  int cx = 0;
  int cy = 0;
};
struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// A queued or delivered message, as the modal loop and PreTranslateMessage see it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// Passed with WM_CREATE; handlers only hand it on to their base class.
struct CREATESTRUCTW;

constexpr UINT LoWord(std::uintptr_t v) {
  return static_cast<UINT>(v & 0xFFFF);
}
constexpr UINT HiWord(std::uintptr_t v) {
  return static_cast<UINT>((v >> 16) & 0xFFFF);
}
constexpr LPARAM MakeLParam(UINT lo, UINT hi) {
  return static_cast<LPARAM>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_DPICHANGED = 0x02E0;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr UINT SC_CLOSE = 0xF060;

// Control notifications (high word of WM_COMMAND's wParam).
constexpr UINT BN_CLICKED = 0;
constexpr UINT STN_CLICKED = 0;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT CBN_SELCHANGE = 1;

// Control messages.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr int LB_ERR = -1;

constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
// The screen rectangle of the dropped list, moved up to the combo box's top-left corner.
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr int CB_ERR = -1;

constexpr UINT DM_GETDEFID = WM_USER + 0;

// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_DISABLED = 0x08000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_DLGFRAME = 0x00400000u;
constexpr uint32_t WS_VSCROLL = 0x00200000u;
constexpr uint32_t WS_HSCROLL = 0x00100000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_GROUP = 0x00020000u;
constexpr uint32_t WS_TABSTOP = 0x00010000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;

constexpr uint32_t DS_FIXEDSYS = 0x0008;
constexpr uint32_t DS_SETFONT = 0x0040;
constexpr uint32_t DS_MODALFRAME = 0x0080;

constexpr uint32_t BS_PUSHBUTTON = 0x0;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr uint32_t BS_CHECKBOX = 0x2;
constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr uint32_t BS_RADIOBUTTON = 0x4;
constexpr uint32_t BS_GROUPBOX = 0x7;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
constexpr uint32_t BS_TYPEMASK = 0xF;

constexpr uint32_t SS_LEFT = 0x0;
constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2;
constexpr uint32_t SS_BLACKFRAME = 0x7;
constexpr uint32_t SS_NOTIFY = 0x100;

constexpr uint32_t ES_CENTER = 0x1;
constexpr uint32_t ES_AUTOHSCROLL = 0x80;
constexpr uint32_t ES_WANTRETURN = 0x1000;

constexpr uint32_t LBS_NOTIFY = 0x1;
constexpr uint32_t LBS_SORT = 0x2;
constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x100;

constexpr uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr uint32_t CBS_SORT = 0x100;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;

// SetWindowPos / DeferWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;

// RedrawWindow.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_UPDATENOW = 0x0100;

// Dialog results and message box types.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// Virtual keys the framework itself and its tests name.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_DELETE = 0x2E;

// Drawing.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr int FW_NORMAL = 400;
constexpr int FF_SWISS = 0x20;
constexpr int DEFAULT_CHARSET = 1;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// ---- Display scale -------------------------------------------------------------------------

// The DPI that pixel values written for an unscaled (100 %) display assume.
constexpr UINT USER_DEFAULT_SCREEN_DPI = 96;

// A pixel value of a layout made for `from` DPI (a 96-DPI display unless told) at `dpi`,
// rounded to the nearest pixel (halves away from zero, as MulDiv rounds): the same DPI gives
// the value itself.
constexpr int ScaleForDpi(int pixels, UINT dpi, UINT from = USER_DEFAULT_SCREEN_DPI) {
  if (from == 0) return pixels;
  const long long scaled = static_cast<long long>(pixels) * dpi;
  const long long half = from / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / from : -((-scaled + half) / from));
}

// Cursors (LoadCursorW with no instance).
constexpr unsigned IDC_ARROW = 32512;
constexpr unsigned IDC_HAND = 32649;

// Mouse tracking.
constexpr uint32_t TME_LEAVE = 0x2;
constexpr uint32_t HOVER_DEFAULT = 0xFFFFFFFFu;
struct TRACKMOUSEEVENT {
  uint32_t cbSize = 0;
  uint32_t dwFlags = 0;
  HWND hwndTrack = nullptr;
  uint32_t dwHoverTime = 0;
};

// ---- Windows -------------------------------------------------------------------------------

bool IsWindow(HWND hwnd);
bool DestroyWindow(HWND hwnd);
HWND GetParent(HWND hwnd);  // for a pop-up: its owner, as on Windows
HWND GetDlgItem(HWND dialog, int id);
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_CHILD = 5;
// GW_CHILD: the first child window; GW_HWNDNEXT: the next one of the same parent (null after
// the last), in creation order.
HWND GetWindow(HWND hwnd, UINT cmd);
int GetDlgCtrlID(HWND hwnd);
bool IsChild(HWND parent, HWND hwnd);  // any depth

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessageW(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

bool SetWindowTextW(HWND hwnd, std::u16string_view text);
std::u16string GetWindowTextW(HWND hwnd);

long GetWindowLongW(HWND hwnd, int index);
long SetWindowLongW(HWND hwnd, int index, long value);

bool ShowWindow(HWND hwnd, int cmdShow);
bool IsWindowVisible(HWND hwnd);  // the window and all its parents have WS_VISIBLE
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);

// Geometry in pixels: window rectangles in screen coordinates, client rectangles from 0, 0;
// SetWindowPos / MoveWindow of a child take its parent's client coordinates.
bool GetWindowRect(HWND hwnd, RECT* rect);
// Dialog units of a dialog's template in its pixels (the dialog's font and DPI decide).
bool MapDialogRect(HWND dialog, RECT* rect);
bool GetClientRect(HWND hwnd, RECT* rect);
bool ScreenToClient(HWND hwnd, POINT* point);
bool ClientToScreen(HWND hwnd, POINT* point);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint);
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                    UINT flags);
bool EndDeferWindowPos(HDWP batch);

HWND GetFocus();
HWND SetFocus(HWND hwnd);  // returns the window that had the focus

// The DPI the window is laid out for: the DPI of its top-level window's last WM_DPICHANGED if
// the framework saw one, else the window's own where the system offers it (per-monitor
// awareness, Windows 10 and later), else the screen's (LOGPIXELSY).
UINT GetDpiForWindow(HWND hwnd);
// The work area (the screen less task bars) of the monitor that holds most of the window.
bool GetWorkAreaForWindow(HWND hwnd, RECT* rect);

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool RedrawWindow(HWND hwnd, const RECT* rect, UINT flags);
bool UpdateWindow(HWND hwnd);

// ---- Input method, cursor, mouse tracking --------------------------------------------------

HIMC ImmGetContext(HWND hwnd);
HIMC ImmAssociateContext(HWND hwnd, HIMC context);  // returns the previous context
bool ImmReleaseContext(HWND hwnd, HIMC context);

HCURSOR LoadCursorW(void* instance, unsigned id);  // instance null: a system cursor (IDC_*)
HCURSOR SetCursor(HCURSOR cursor);

bool TrackMouseEvent(TRACKMOUSEEVENT* track);

// ---- Message boxes -------------------------------------------------------------------------

// MessageBoxW: blocks until answered, returns the button's ID (IDOK, IDCANCEL, ...). On the
// headless side the test's queued answer is returned (headless.h).
int MessageBoxW(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type);

}  // namespace plat
