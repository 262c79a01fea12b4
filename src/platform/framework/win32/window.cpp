// Windows, messages and user-interface services on Windows: the real API.
#include "platform/framework/window.h"

// <windows.h> after the portable headers: its macros share their constants' names.
#include <windows.h>

#include <imm.h>

#include <memory>
#include <string>

namespace plat {
namespace {

// Copies unit by unit: wchar_t has 16 bits on Windows, so surrogate pairs pass unchanged. The copy
// also supplies the terminating null that a string_view need not have.
std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

::RECT ToWin(const RECT& r) {
  return ::RECT{r.left, r.top, r.right, r.bottom};
}
// The casts are needed because Win32 fields are long, and braces reject an implicit narrowing to
// int.
RECT FromWin(const ::RECT& r) {
  return RECT{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
              static_cast<int>(r.bottom)};
}

}  // namespace

bool IsWindow(HWND hwnd) {
  return hwnd && ::IsWindow(hwnd);
}
bool DestroyWindow(HWND hwnd) {
  return ::DestroyWindow(hwnd) != 0;
}
HWND GetParent(HWND hwnd) {
  return ::GetParent(hwnd);
}
HWND GetDlgItem(HWND dialog, int id) {
  return ::GetDlgItem(dialog, id);
}
HWND GetWindow(HWND hwnd, UINT cmd) {
  return ::GetWindow(hwnd, cmd);
}
int GetDlgCtrlID(HWND hwnd) {
  return ::GetDlgCtrlID(hwnd);
}
bool IsChild(HWND parent, HWND hwnd) {
  return ::IsChild(parent, hwnd) != 0;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(hwnd, message, wParam, lParam);
}

bool PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageW(hwnd, message, wParam, lParam) != 0;
}

bool SetWindowTextW(HWND hwnd, std::u16string_view text) {
  // The temporary string lives until the full expression ends, so its pointer stays valid
  // throughout the call.
  return ::SetWindowTextW(hwnd, Wide(text).c_str()) != 0;
}

std::u16string GetWindowTextW(HWND hwnd) {
  int length = ::GetWindowTextLengthW(hwnd);
  // One extra unit for the terminator: for "OK" the length is 2, the buffer holds 3 and copied is
  // 2.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
  // The reported length may exceed the real one, so the copied count decides where the text ends;
  // an empty text or a failure gives an empty string.
  return std::u16string(text.begin(), text.begin() + (copied > 0 ? copied : 0));
}

// A style with its top bit set comes back negative: WS_POPUP alone reads as -2147483648, so
// convert to uint32_t before comparing.
long GetWindowLongW(HWND hwnd, int index) {
  return ::GetWindowLongW(hwnd, index);
}
long SetWindowLongW(HWND hwnd, int index, long value) {
  return ::SetWindowLongW(hwnd, index, value);
}

// The result tells whether the window was visible before, not whether the call succeeded.
bool ShowWindow(HWND hwnd, int cmdShow) {
  return ::ShowWindow(hwnd, cmdShow) != 0;
}
bool IsWindowVisible(HWND hwnd) {
  return ::IsWindowVisible(hwnd) != 0;
}
// Returns true if the window was disabled before the call, whatever `enable` asks for.
bool EnableWindow(HWND hwnd, bool enable) {
  return ::EnableWindow(hwnd, enable) != 0;
}
bool IsWindowEnabled(HWND hwnd) {
  return ::IsWindowEnabled(hwnd) != 0;
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
  ::RECT r;
  if (!rect || !::GetWindowRect(hwnd, &r)) return false;
  *rect = FromWin(r);
  return true;
}

// Converts in place, dialog units in and pixels out; on failure the rectangle keeps its units.
bool MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return false;
  ::RECT r = ToWin(*rect);
  if (!::MapDialogRect(dialog, &r)) return false;
  *rect = FromWin(r);
  return true;
}

bool GetWorkAreaForWindow(HWND hwnd, RECT* rect) {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the size is set first.
  info.cbSize = sizeof(info);
  // With MONITOR_DEFAULTTONEAREST a window lying off every screen still gets the closest monitor.
  if (!rect || !::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info))
    return false;
  *rect = FromWin(info.rcWork);
  return true;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  ::RECT r;
  if (!rect || !::GetClientRect(hwnd, &r)) return false;
  *rect = FromWin(r);
  return true;
}

bool ScreenToClient(HWND hwnd, POINT* point) {
  ::POINT p{point->x, point->y};
  if (!::ScreenToClient(hwnd, &p)) return false;
  *point = POINT{static_cast<int>(p.x), static_cast<int>(p.y)};
  return true;
}

bool ClientToScreen(HWND hwnd, POINT* point) {
  ::POINT p{point->x, point->y};
  if (!::ClientToScreen(hwnd, &p)) return false;
  *point = POINT{static_cast<int>(p.x), static_cast<int>(p.y)};
  return true;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags) != 0;
}

bool MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint) {
  return ::MoveWindow(hwnd, x, y, cx, cy, repaint) != 0;
}

HDWP BeginDeferWindowPos(int count) {
  return ::BeginDeferWindowPos(count);
}
// The returned handle may differ from `batch`, so pass it to the next call and finally to
// EndDeferWindowPos; null means the batch is lost.
HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                    UINT flags) {
  return ::DeferWindowPos(batch, hwnd, insertAfter, x, y, cx, cy, flags);
}
// The null check lets a batch that failed on the way end as false.
bool EndDeferWindowPos(HDWP batch) {
  return batch && ::EndDeferWindowPos(batch) != 0;
}

HWND GetFocus() {
  return ::GetFocus();
}
HWND SetFocus(HWND hwnd) {
  return ::SetFocus(hwnd);
}

// A null rectangle means the whole client area and must be passed on as null, since ToWin
// dereferences its argument.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
  if (!rect) return ::InvalidateRect(hwnd, nullptr, erase) != 0;
  ::RECT r = ToWin(*rect);
  return ::InvalidateRect(hwnd, &r, erase) != 0;
}

bool RedrawWindow(HWND hwnd, const RECT* rect, UINT flags) {
  if (!rect) return ::RedrawWindow(hwnd, nullptr, nullptr, flags) != 0;
  ::RECT r = ToWin(*rect);
  return ::RedrawWindow(hwnd, &r, nullptr, flags) != 0;
}

bool UpdateWindow(HWND hwnd) {
  return ::UpdateWindow(hwnd) != 0;
}

// Pair each context obtained here with ImmReleaseContext on the same window.
HIMC ImmGetContext(HWND hwnd) {
  return ::ImmGetContext(hwnd);
}
HIMC ImmAssociateContext(HWND hwnd, HIMC context) {
  return ::ImmAssociateContext(hwnd, context);
}
bool ImmReleaseContext(HWND hwnd, HIMC context) {
  return ::ImmReleaseContext(hwnd, context) != 0;
}

// The numeric ID travels in the name pointer, which MAKEINTRESOURCEW builds from its low 16 bits.
HCURSOR LoadCursorW(void* instance, unsigned id) {
  return ::LoadCursorW(static_cast<HINSTANCE>(instance), MAKEINTRESOURCEW(id));
}
HCURSOR SetCursor(HCURSOR cursor) {
  return ::SetCursor(cursor);
}

// The size is filled in here, so the caller's cbSize is ignored, and nothing is written back to
// `track`.
bool TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track) return false;
  ::TRACKMOUSEEVENT t{sizeof(::TRACKMOUSEEVENT), track->dwFlags, track->hwndTrack,
                      track->dwHoverTime};
  return ::TrackMouseEvent(&t) != 0;
}

// Both converted strings outlive the box, as the temporaries last until the call returns.
int MessageBoxW(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
  return ::MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), type);
}

}  // namespace plat
