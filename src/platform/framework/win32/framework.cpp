// The window framework on real windows: objects attached by subclassing, dialogs created from
// the templates of the current resource module, the modal loop with its PreTranslateMessage
// walk, fonts, device contexts and tooltips.
#include "platform/framework/wndcore.h"
#include "platform/resource.h"

// <windows.h> after the portable headers: its macros share their constants' names.
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>

namespace plat {
namespace {

struct Attached {
  CWnd* object;
  WNDPROC original;
};

std::map<HWND, Attached>& AttachedWindows() {
  static std::map<HWND, Attached> windows;
  return windows;
}

// The object that the next window created on this thread belongs to (see CbtHook).
CWnd* g_creating = nullptr;

// The DPI of each top-level window's last WM_DPICHANGED seen by the framework.
std::map<HWND, UINT>& ToldDpis() {
  static std::map<HWND, UINT> dpis;
  return dpis;
}

template <typename Fn>
Fn User32Function(const char* name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// GetDpiForWindow and the window's DPI awareness exist from Windows 10 (1607) on: looked up at
// run time, so that the module still loads where they do not. A DPI-unaware window is laid out
// in the DC's DPI: 96 on Windows, which scales the whole window as a picture, while Wine, which
// does not, makes its dialogs at the screen's DPI and tells 96 all the same.
UINT SystemDpiForWindow(HWND hwnd) {
  using GetDpiForWindowFn = ::UINT(WINAPI*)(HWND);
  using GetContextFn = HANDLE(WINAPI*)(HWND);
  using GetAwarenessFn = int(WINAPI*)(HANDLE);
  static const auto getDpi = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  static const auto getContext = User32Function<GetContextFn>("GetWindowDpiAwarenessContext");
  static const auto getAwareness =
      User32Function<GetAwarenessFn>("GetAwarenessFromDpiAwarenessContext");
  constexpr int kUnaware = 0;  // DPI_AWARENESS_UNAWARE
  if (getDpi && getContext && getAwareness && hwnd && getAwareness(getContext(hwnd)) != kUnaware) {
    if (const ::UINT dpi = getDpi(hwnd)) return dpi;
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// Callbacks use the Win32 types: plat's integer types differ from them on i686.
::LRESULT CALLBACK FrameworkWndProc(HWND hwnd, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  auto found = AttachedWindows().find(hwnd);
  if (found == AttachedWindows().end()) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_DPICHANGED) ToldDpis()[hwnd] = LOWORD(wParam);
  LRESULT result = detail::CallObject(found->second.object, hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ToldDpis().erase(hwnd);
    detail::WindowDestroyed(hwnd);
  }
  return result;
}

// Attaches the object before the window's first message, so that it sees WM_NCCREATE and
// WM_CREATE (a dialog's WM_CREATE never reaches its dialog procedure).
::LRESULT CALLBACK CbtHook(int code, ::WPARAM wParam, ::LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_creating) {
    CWnd* wnd = g_creating;
    g_creating = nullptr;
    auto hwnd = reinterpret_cast<HWND>(wParam);
    wnd->m_hWnd = hwnd;
    wnd->PreSubclassWindow();
    detail::AttachWindow(hwnd, wnd);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Creates one window for `wnd` with the hook in place.
template <typename Create>
HWND CreateHooked(CWnd* wnd, Create create) {
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, CbtHook, nullptr, ::GetCurrentThreadId());
  CWnd* outer = g_creating;
  g_creating = wnd;
  HWND hwnd = create();
  g_creating = outer;
  ::UnhookWindowsHookEx(hook);
  if (!hwnd) wnd->m_hWnd = nullptr;
  return hwnd;
}

// The dialog manager's procedure: everything is handled through the window procedure.
::INT_PTR CALLBACK FrameworkDlgProc(HWND, ::UINT, ::WPARAM, ::LPARAM) {
  return FALSE;
}

void InitCommonControlsOnce() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&init);
  done = true;
}

std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace

namespace detail {

bool AttachWindow(HWND hwnd, CWnd* wnd) {
  if (!::IsWindow(hwnd) || AttachedWindows().count(hwnd)) return false;
  auto original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  AttachedWindows()[hwnd] = Attached{wnd, original};
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWndProc));
  return true;
}

void DetachWindow(HWND hwnd) {
  auto found = AttachedWindows().find(hwnd);
  if (found == AttachedWindows().end()) return;
  if (::IsWindow(hwnd) &&
      reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == &FrameworkWndProc) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.original));
  }
  AttachedWindows().erase(found);
}

CWnd* AttachedObject(HWND hwnd) {
  auto found = AttachedWindows().find(hwnd);
  return found == AttachedWindows().end() ? nullptr : found->second.object;
}

LRESULT CallOriginalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = AttachedWindows().find(hwnd);
  if (found == AttachedWindows().end()) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return ::CallWindowProcW(found->second.original, hwnd, message, wParam, lParam);
}

HWND CreateDialogWindow(CDialog* dialog, UINT id, HWND parent) {
  auto module = static_cast<HINSTANCE>(GetCurrentResourceHandle());
  ResourceBytes bytes = FindDialogTemplate(module, id);
  if (!bytes) return nullptr;
  return CreateHooked(dialog, [&] {
    return ::CreateDialogIndirectParamW(module, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data),
                                        parent, FrameworkDlgProc, 0);
  });
}

HWND CreateChildWindow(CWnd* wnd, uint32_t exStyle, const char16_t* className,
                       std::u16string_view text, uint32_t style, const RECT& rect, HWND parent,
                       int id) {
  InitCommonControlsOnce();
  std::wstring title = Wide(text);
  // A pop-up (a tooltip) takes no control ID.
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
  return CreateHooked(wnd, [&] {
    return ::CreateWindowExW(exStyle, reinterpret_cast<const wchar_t*>(className), title.c_str(),
                             style, rect.left, rect.top, rect.Width(), rect.Height(), parent, menu,
                             ::GetModuleHandleW(nullptr), nullptr);
  });
}

void RunModalLoop(CDialog* dialog) {
  ::MSG msg;
  while (WndAccess::ModalRunning(*dialog)) {
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // leave the quit for the outer loop
      return;
    }
    if (got == -1) return;
    plat::MSG filtered{msg.hwnd, msg.message, msg.wParam, msg.lParam};
    if (WalkPreTranslateTree(dialog->m_hWnd, &filtered)) continue;
    msg.hwnd = filtered.hwnd;
    msg.message = filtered.message;
    msg.wParam = filtered.wParam;
    msg.lParam = filtered.lParam;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void WakeModalLoop() {
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool IsDialogMessageW(HWND dialog, plat::MSG* msg) {
  ::MSG m{};
  m.hwnd = msg->hwnd;
  m.message = msg->message;
  m.wParam = msg->wParam;
  m.lParam = msg->lParam;
  m.time = ::GetMessageTime();
  return ::IsDialogMessageW(dialog, &m) != 0;
}

HWND ActiveWindow() {
  return ::GetActiveWindow();
}

HWND NextSibling(HWND hwnd) {
  return ::GetWindow(hwnd, GW_HWNDNEXT);
}

// The dialog manager's base units of a font: the average width of the Latin letters, rounded,
// and the line height; x = units * width / 4, y = units * height / 8.
void TemplateUnitsToPixels(HWND dialog, HFONT font, UINT, RECT* rect) {
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = ::GetDC(dialog);
  HGDIOBJ old = ::SelectObject(dc, font);
  TEXTMETRICW metrics{};
  ::SIZE letters{};
  ::GetTextMetricsW(dc, &metrics);
  ::GetTextExtentPoint32W(dc, kLetters, 52, &letters);
  ::SelectObject(dc, old);
  ::ReleaseDC(dialog, dc);
  const int unitX = (letters.cx / 26 + 1) / 2;
  const int unitY = metrics.tmHeight;
  const int left = ::MulDiv(rect->left, unitX, 4), top = ::MulDiv(rect->top, unitY, 8);
  *rect = RECT{left, top, left + ::MulDiv(rect->Width(), unitX, 4),
               top + ::MulDiv(rect->Height(), unitY, 8)};
}

}  // namespace detail

UINT GetDpiForWindow(HWND hwnd) {
  HWND top = hwnd ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
  auto told = ToldDpis().find(top);
  return told != ToldDpis().end() ? told->second : SystemDpiForWindow(hwnd);
}

// ---- Fonts and device contexts ----

CFont::~CFont() {
  DeleteObject();
}

bool CFont::CreateFontW(int height, int width, int escapement, int orientation, int weight,
                        uint8_t italic, uint8_t underline, uint8_t strikeOut, uint8_t charSet,
                        uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                        uint8_t pitchAndFamily, const char16_t* faceName) {
  if (m_hFont) return false;
  m_hFont = ::CreateFontW(height, width, escapement, orientation, weight, italic, underline,
                          strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily,
                          reinterpret_cast<const wchar_t*>(faceName));
  return m_hFont != nullptr;
}

bool CFont::CreateFontLike(HFONT font, int height) {
  LOGFONTW logFont;
  if (m_hFont || !font || !::GetObjectW(font, sizeof(logFont), &logFont)) return false;
  if (logFont.lfHeight != 0) logFont.lfWidth = ::MulDiv(logFont.lfWidth, height, logFont.lfHeight);
  logFont.lfHeight = height;
  m_hFont = ::CreateFontIndirectW(&logFont);
  return m_hFont != nullptr;
}

bool CFont::DeleteObject() {
  if (!m_hFont) return false;
  ::DeleteObject(m_hFont);
  m_hFont = nullptr;
  return true;
}

HFONT CDC::SelectObject(HFONT font) {
  return static_cast<HFONT>(::SelectObject(m_hDC, font));
}

COLORREF CDC::SetTextColor(COLORREF color) {
  return ::SetTextColor(m_hDC, color);
}
int CDC::SetBkMode(int mode) {
  return ::SetBkMode(m_hDC, mode);
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color) {
  ::RECT r{rect.left, rect.top, rect.right, rect.bottom};
  COLORREF old = ::SetBkColor(m_hDC, color);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}

int CDC::DrawTextW(std::u16string_view text, RECT* rect, UINT format) {
  if (!rect) return 0;
  std::wstring buffer = Wide(text);
  ::RECT r{rect->left, rect->top, rect->right, rect->bottom};
  int height = ::DrawTextW(m_hDC, buffer.data(), static_cast<int>(buffer.size()), &r, format);
  *rect = RECT{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
               static_cast<int>(r.bottom)};
  return height;
}

bool CDC::GetTextExtentPoint32W(std::u16string_view text, SIZE* size) const {
  ::SIZE s;
  std::wstring buffer = Wide(text);
  if (!size ||
      !::GetTextExtentPoint32W(m_hDC, buffer.c_str(), static_cast<int>(buffer.size()), &s)) {
    return false;
  }
  *size = SIZE{static_cast<int>(s.cx), static_cast<int>(s.cy)};
  return true;
}

int CDC::GetDeviceCaps(int index) const {
  return ::GetDeviceCaps(m_hDC, index);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd), m_paint(new PAINTSTRUCT) {
  m_hDC = ::BeginPaint(m_hWnd, static_cast<PAINTSTRUCT*>(m_paint));
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, static_cast<PAINTSTRUCT*>(m_paint));
  delete static_cast<PAINTSTRUCT*>(m_paint);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) {
  m_hDC = ::GetDC(m_hWnd);
}
CClientDC::~CClientDC() {
  ::ReleaseDC(m_hWnd, m_hDC);
}

// ---- Tooltips ----

bool CToolTipCtrl::Create(CWnd* parent, uint32_t style) {
  RECT none{};
  return CreateEx(0, u"tooltips_class32", u"", WS_POPUP | TTS_ALWAYSTIP | style, none, parent, 0);
}

void CToolTipCtrl::Activate(bool activate) {
  SendMessageW(TTM_ACTIVATE, activate ? 1 : 0);
}

bool CToolTipCtrl::AddTool(CWnd* wnd, std::u16string_view text, const RECT* rect, UINT toolId) {
  if (!wnd) return false;
  std::wstring buffer = Wide(text);
  TOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = wnd->m_hWnd;
  info.uId = toolId;
  if (rect) info.rect = ::RECT{rect->left, rect->top, rect->right, rect->bottom};
  info.lpszText = buffer.data();
  return SendMessageW(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

bool CToolTipCtrl::SetWindowTool(HWND tool, std::u16string_view text) {
  if (!m_hWnd || !tool) return false;
  std::wstring buffer = Wide(text);
  TOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = ::GetParent(tool);
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = buffer.data();
  // Line breaks are kept only once the tooltip has a width to wrap at.
  SendMessageW(TTM_SETMAXTIPWIDTH, 0, ScaleForDpi(600, plat::GetDpiForWindow(tool)));
  TOOLINFOW held{};
  held.cbSize = sizeof(held);
  held.hwnd = info.hwnd;
  held.uId = info.uId;
  if (SendMessageW(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&held))) {
    SendMessageW(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    return true;
  }
  return SendMessageW(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void CToolTipCtrl::RelayEvent(plat::MSG* msg) {
  if (!m_hWnd || !msg) return;
  ::MSG m{};
  m.hwnd = msg->hwnd;
  m.message = msg->message;
  m.wParam = msg->wParam;
  m.lParam = msg->lParam;
  SendMessageW(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

}  // namespace plat
