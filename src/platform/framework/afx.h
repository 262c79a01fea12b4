// A small MFC-like window framework: CWnd and CDialog on dialog templates, the standard controls,
// data exchange, message maps, message boxes, fonts and painting. The dialog classes of the
// settings windows are written once against these classes; only the layer below differs:
// real windows on Windows (win32/), in-memory windows on the headless side (posix/,
// driven by tests through headless.h).
//
// How a message travels:
// - Input from the message queue (keys, mouse) first goes through PreTranslateMessage of every
//   window from the target window up to the running dialog that has a CWnd object (see
//   WalkPreTranslateTree); a window returning true consumes it. Otherwise it is dispatched.
// - Dispatch: the window's CWnd::WindowProc looks the message up in the message map of the
//   object's class, then in its base classes' maps; a found handler's result is the result,
//   otherwise Default() gives the window's standard processing.
// - WM_COMMAND from a control is first offered to the control's own object (reflection,
//   ON_CONTROL_REFLECT), then to the parent's map (ON_BN_CLICKED and friends).
//
// Dialogs are built from the template with that ID in the current resource module
// (plat::GetCurrentResourceHandle, resource.h). WM_CREATE reaches the dialog object before the
// template's controls exist; WM_INITDIALOG (OnInitDialog) after they all exist.
//
// Controls created by a template have no object of their own until DDX_Control or
// SubclassDlgItem attaches one; GetDlgItem returns a plain wrapper for those.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/framework/window.h"

namespace plat {

class CWnd;
class CDataExchange;

// ---- Message maps --------------------------------------------------------------------------
//
//   // in the class:            DECLARE_MESSAGE_MAP()
//   // in the .cpp:
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//     ON_WM_CREATE()                               // int OnCreate(CREATESTRUCTW*)
//     ON_BN_CLICKED(1049, &CMyDialog::OnSwitch)    // void OnSwitch()
//     ON_MESSAGE(WM_USER + 101, &CMyDialog::OnLink)  // LRESULT OnLink(WPARAM, LPARAM)
//     ON_REGISTERED_MESSAGE(g_umEditEnd, &CMyDialog::OnEditEnd)  // a UINT variable
//   END_MESSAGE_MAP()
//
// Handler signatures accepted by the entries (chosen by the member function's type):
//   void ()                                   commands, notifications, WM_PAINT, WM_MOUSELEAVE
//   LRESULT (WPARAM, LPARAM)                  any message
//   int (CREATESTRUCTW*)                      WM_CREATE
//   bool (CWnd* wnd, UINT hitTest, UINT msg)  WM_SETCURSOR
//   void (UINT flags, POINT point)            WM_MOUSEMOVE
//   void (UINT code, UINT pos, CWnd* bar)     WM_VSCROLL
//   bool (UINT flags, short delta, POINT pt)  WM_MOUSEWHEEL

enum class MsgKind : uint8_t { End, Message, Registered, Command, Reflect };

struct MessageMapEntry {
  MsgKind kind;
  UINT message;            // Message
  const UINT* registered;  // Registered: the variable holding the registered message
  UINT code;               // Command, Reflect: notification code
  int id;                  // Command: control ID
  LRESULT (*invoke)(CWnd* self, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
  const MessageMap* (*base)();  // null for CWnd
  const MessageMapEntry* entries;
};

namespace detail {

template <typename F>
struct MemberOf;
template <typename R, typename C, typename... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
};
template <typename>
inline constexpr bool kUnsupportedHandler = false;

inline POINT PointFromLParam(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LoWord(static_cast<std::uintptr_t>(lParam))),
               static_cast<int16_t>(HiWord(static_cast<std::uintptr_t>(lParam)))};
}
CWnd* WndFromHandle(HWND hwnd);

// Calls member function Fn of the object `self` with the message's parameters unpacked for its
// signature.
template <auto Fn>
LRESULT Invoke(CWnd* self, WPARAM wParam, LPARAM lParam) {
  using F = decltype(Fn);
  using C = typename MemberOf<F>::Class;
  C* obj = static_cast<C*>(self);
  if constexpr (std::is_same_v<F, void (C::*)()>) {
    (obj->*Fn)();
    return 0;
  } else if constexpr (std::is_same_v<F, void (C::*)(UINT)>) {
    // A command handler serving several controls: the ID of the one that sent it.
    (obj->*Fn)(LoWord(static_cast<std::uintptr_t>(wParam)));
    return 0;
  } else if constexpr (std::is_same_v<F, LRESULT (C::*)(WPARAM, LPARAM)>) {
    return (obj->*Fn)(wParam, lParam);
  } else if constexpr (std::is_same_v<F, int (C::*)(CREATESTRUCTW*)>) {
    return (obj->*Fn)(reinterpret_cast<CREATESTRUCTW*>(lParam));
  } else if constexpr (std::is_same_v<F, bool (C::*)(CWnd*, UINT, UINT)>) {
    auto lp = static_cast<std::uintptr_t>(lParam);
    return (obj->*Fn)(WndFromHandle(reinterpret_cast<HWND>(wParam)), LoWord(lp), HiWord(lp));
  } else if constexpr (std::is_same_v<F, void (C::*)(UINT, POINT)>) {
    (obj->*Fn)(static_cast<UINT>(wParam), PointFromLParam(lParam));
    return 0;
  } else if constexpr (std::is_same_v<F, void (C::*)(UINT, UINT, CWnd*)>) {
    (obj->*Fn)(LoWord(wParam), HiWord(wParam), WndFromHandle(reinterpret_cast<HWND>(lParam)));
    return 0;
  } else if constexpr (std::is_same_v<F, bool (C::*)(UINT, short, POINT)>) {
    return (obj->*Fn)(LoWord(wParam), static_cast<short>(HiWord(wParam)), PointFromLParam(lParam));
  } else {
    static_assert(kUnsupportedHandler<F>, "unsupported message handler signature");
    return 0;
  }
}

template <auto Fn>
constexpr MessageMapEntry OnMessage(UINT message) {
  return {MsgKind::Message, message, nullptr, 0, 0, &Invoke<Fn>};
}
template <auto Fn>
constexpr MessageMapEntry OnRegistered(const UINT* message) {
  return {MsgKind::Registered, 0, message, 0, 0, &Invoke<Fn>};
}
template <auto Fn>
constexpr MessageMapEntry OnCommand(UINT code, int id) {
  return {MsgKind::Command, WM_COMMAND, nullptr, code, id, &Invoke<Fn>};
}
template <auto Fn>
constexpr MessageMapEntry OnReflect(UINT code) {
  return {MsgKind::Reflect, WM_COMMAND, nullptr, code, 0, &Invoke<Fn>};
}

}  // namespace detail

#define DECLARE_MESSAGE_MAP()                           \
 protected:                                             \
  static const ::plat::MessageMap* GetThisMessageMap(); \
  const ::plat::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                \
  const ::plat::MessageMap* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                               \
  }                                                           \
  const ::plat::MessageMap* theClass::GetThisMessageMap() {   \
    using ThisClass [[maybe_unused]] = theClass;              \
    using TheBaseClass = baseClass;                           \
    static const ::plat::MessageMapEntry entries[] = {
// clang-format off
#define END_MESSAGE_MAP()                                                         \
    {::plat::MsgKind::End, 0, nullptr, 0, 0, nullptr}};                           \
    static const ::plat::MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                  \
  }
// clang-format on

// The macros name the constants through these aliases, which <windows.h> macros leave alone.
namespace detail {
constexpr UINT kBnClicked = BN_CLICKED;
constexpr UINT kEnChange = EN_CHANGE;
constexpr UINT kEnKillFocus = EN_KILLFOCUS;
constexpr UINT kCbnSelChange = CBN_SELCHANGE;
constexpr UINT kLbnDblClk = LBN_DBLCLK;
constexpr UINT kWmCreate = WM_CREATE;
constexpr UINT kWmPaint = WM_PAINT;
constexpr UINT kWmSetCursor = WM_SETCURSOR;
constexpr UINT kWmMouseMove = WM_MOUSEMOVE;
constexpr UINT kWmVScroll = WM_VSCROLL;
constexpr UINT kWmMouseWheel = WM_MOUSEWHEEL;
}  // namespace detail

#define ON_MESSAGE(message, memberFxn) ::plat::detail::OnMessage<memberFxn>(message),
#define ON_REGISTERED_MESSAGE(variable, memberFxn) \
  ::plat::detail::OnRegistered<memberFxn>(&(variable)),
#define ON_CONTROL(code, id, memberFxn) ::plat::detail::OnCommand<memberFxn>(code, id),
#define ON_COMMAND(id, memberFxn) ::plat::detail::OnCommand<memberFxn>(0, id),
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(::plat::detail::kBnClicked, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(::plat::detail::kEnChange, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(::plat::detail::kEnKillFocus, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(::plat::detail::kCbnSelChange, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(::plat::detail::kLbnDblClk, id, memberFxn)
// A control's own notification, handled by the control's object before its parent sees it.
#define ON_CONTROL_REFLECT(code, memberFxn) ::plat::detail::OnReflect<memberFxn>(code),
#define ON_WM_CREATE() ON_MESSAGE(::plat::detail::kWmCreate, &ThisClass::OnCreate)
#define ON_WM_PAINT() ON_MESSAGE(::plat::detail::kWmPaint, &ThisClass::OnPaint)
#define ON_WM_SETCURSOR() ON_MESSAGE(::plat::detail::kWmSetCursor, &ThisClass::OnSetCursor)
#define ON_WM_MOUSEMOVE() ON_MESSAGE(::plat::detail::kWmMouseMove, &ThisClass::OnMouseMove)
#define ON_WM_VSCROLL() ON_MESSAGE(::plat::detail::kWmVScroll, &ThisClass::OnVScroll)
#define ON_WM_MOUSEWHEEL() ON_MESSAGE(::plat::detail::kWmMouseWheel, &ThisClass::OnMouseWheel)

// ---- Fonts and drawing ---------------------------------------------------------------------

class CFont {
 public:
  CFont() = default;
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  // CreateFontW: height in pixels (negative: character height), weight 400 normal.
  bool CreateFontW(int height, int width, int escapement, int orientation, int weight,
                   uint8_t italic, uint8_t underline, uint8_t strikeOut, uint8_t charSet,
                   uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                   uint8_t pitchAndFamily, const char16_t* faceName);
  // A copy of `font` with another height (CreateFontW's meaning; the width scaled along).
  bool CreateFontLike(HFONT font, int height);
  bool DeleteObject();
  void Swap(CFont& other) { std::swap(m_hFont, other.m_hFont); }
  HFONT GetSafeHandle() const { return m_hFont; }
  operator HFONT() const { return m_hFont; }

 private:
  HFONT m_hFont = nullptr;
};

// A device context. Text measured and drawn here uses the selected font (the window's DC
// starts with the system font, as on Windows).
class CDC {
 public:
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC() = default;

  HDC GetSafeHdc() const { return m_hDC; }
  HFONT SelectObject(HFONT font);  // returns the previous font
  HFONT SelectObject(CFont* font) { return SelectObject(font ? font->GetSafeHandle() : nullptr); }
  COLORREF SetTextColor(COLORREF color);
  int SetBkMode(int mode);  // TRANSPARENT or OPAQUE
  void FillSolidRect(const RECT& rect, COLORREF color);
  int DrawTextW(std::u16string_view text, RECT* rect, UINT format);
  bool GetTextExtentPoint32W(std::u16string_view text, SIZE* size) const;
  int GetDeviceCaps(int index) const;  // LOGPIXELSX, LOGPIXELSY: the DPI of the DC's fonts

  HDC m_hDC = nullptr;

 protected:
  CDC() = default;
};

// BeginPaint / EndPaint, for WM_PAINT handlers.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

 private:
  HWND m_hWnd;
  [[maybe_unused]] void* m_paint;  // the platform's paint state (only Windows keeps one)
};

// GetDC / ReleaseDC of a window's client area.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 private:
  HWND m_hWnd;
};

// ---- CWnd ----------------------------------------------------------------------------------

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();  // destroys a window still attached
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The object attached to hwnd; for a window without one, a wrapper owned by the framework
  // (valid while the window lives). Null for a null handle.
  static CWnd* FromHandle(HWND hwnd);
  // Only an attached object (or null).
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Attaches this object to an existing window: its messages go to WindowProc from now on.
  // PreSubclassWindow runs first. False if hwnd is not a window or already has an object.
  bool SubclassWindow(HWND hwnd);
  bool SubclassDlgItem(int id, CWnd* parent);
  HWND UnsubclassWindow();
  bool DestroyWindow();

  // Creates a child window of a standard class ("Edit", "Button", "Static", "ListBox",
  // "ComboBox", "tooltips_class32") attached to this object. Rectangle in the parent's client
  // pixels.
  bool CreateEx(uint32_t exStyle, const char16_t* className, std::u16string_view text,
                uint32_t style, const RECT& rect, CWnd* parent, int id);

  virtual void PreSubclassWindow() {}
  virtual bool PreTranslateMessage(MSG* msg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void DoDataExchange(CDataExchange*) {}

  // Data exchange between the controls and the object's members: false reads the members
  // into the controls, true the controls into the members. False when an exchange failed
  // (a control missing from the window).
  bool UpdateData(bool saveAndValidate = true);

  // The standard processing of the message being handled (for handlers that extend it).
  LRESULT Default();
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam);

  LRESULT SendMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool PostMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  void SetDlgItemTextW(int id, std::u16string_view text);
  std::u16string GetDlgItemTextW(int id) const;

  void SetWindowTextW(std::u16string_view text);
  std::u16string GetWindowTextW() const;
  int GetWindowTextLengthW() const;

  bool ShowWindow(int cmdShow);
  bool IsWindowVisible() const;
  bool EnableWindow(bool enable = true);
  uint32_t GetStyle() const;
  bool ModifyStyle(uint32_t remove, uint32_t add, UINT swpFlags = 0);

  bool SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  void MoveWindow(const RECT& rect, bool repaint = true);
  void GetWindowRect(RECT* rect) const;
  void GetClientRect(RECT* rect) const;
  void ScreenToClient(RECT* rect) const;
  void ClientToScreen(RECT* rect) const;

  CWnd* SetFocus();
  static CWnd* GetFocus();

  void Invalidate(bool erase = true);
  void InvalidateRect(const RECT* rect, bool erase = true);
  bool RedrawWindow(const RECT* rect = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  HFONT GetFont() const;
  void SetFont(HFONT font, bool redraw = true);

  // A message box owned by this window; an empty caption gives the application's name.
  int MessageBoxW(std::u16string_view text, std::u16string_view caption = {}, UINT type = MB_OK);

 protected:
  static const MessageMap* GetThisMessageMap();
  virtual const MessageMap* GetMessageMap() const;

  // Default handling of WM_CREATE, for derived handlers to call first.
  int OnCreate(CREATESTRUCTW*) { return static_cast<int>(Default()); }

  // Looks the message up in the maps; true with *result set when a handler took it.
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Called on the control's object for its own WM_COMMAND notification before the parent's
  // map; true when a reflected handler took it.
  bool OnChildNotify(UINT code, LRESULT* result);

 private:
  friend struct WndAccess;  // the platform layer's side of attaching windows
  const MSG* m_pCurrentMsg = nullptr;
};

// Runs PreTranslateMessage of every window with an object from msg->hwnd up to `stop`
// (included); true when one consumed the message. The modal loops use it.
bool WalkPreTranslateTree(HWND stop, MSG* msg);

// ---- CDialog -------------------------------------------------------------------------------

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Creates the dialog from its template as a pop-up owned by the active window (or by the
  // parent given to the constructor), shows it and runs the modal loop until EndDialog.
  // Returns the EndDialog result, -1 when the window could not be created. On the headless side
  // the loop runs the script that the test queued (headless.h).
  virtual intptr_t DoModal();

  // Creates the dialog without a modal loop, e.g. a page: a child of `parent` when the
  // template has WS_CHILD. Shown only if the template has WS_VISIBLE. (Headless only: a child
  // template without a parent makes a top-level window, so that a page can be tested alone.)
  bool Create(UINT templateId, CWnd* parent = nullptr);

  // Ends the modal loop with `result` and hides the dialog; for a dialog made by Create it
  // records the result (m_nModalResult) and hides it.
  void EndDialog(int result);

  virtual bool OnInitDialog();  // exchanges data into the controls (UpdateData(false))
  virtual void OnOK();          // UpdateData(true), then EndDialog(IDOK)
  virtual void OnCancel();      // EndDialog(IDCANCEL)

  // The DPI the dialog's controls and font are made for: the window's when it was created, then
  // that of each WM_DPICHANGED.
  UINT GetLayoutDpi() const { return m_nDpi; }
  // Scales the dialog's template to `dpi`: every child's rectangle by dpi / the DPI it has now,
  // and the template font (a copy made at the new size, for the dialog and every control that
  // used it); child dialogs (pages) the same way, with their own fonts. A control that reached
  // no further than the client area (or `shown`, the part of it that the dialog's parents
  // show) before stays inside it.
  void RescaleForDpi(UINT dpi);
  void RescaleForDpi(UINT dpi, const RECT& shown);

  // The dialog manager (IsDialogMessage) for input messages of this dialog's windows: Enter
  // presses the default button (IDOK without one), Escape sends IDCANCEL, Tab moves the focus;
  // every other such message is dispatched there. So it consumes them all: a dialog above
  // this one (a page's parent) never sees input meant for the page's controls.
  bool PreTranslateMessage(MSG* msg) override;

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  int m_nModalResult = -1;  // EndDialog's result; -1 until it is called

  DECLARE_MESSAGE_MAP()

 protected:
  // WM_DPICHANGED: takes the suggested rectangle (lParam) and rescales to the new DPI (wParam).
  LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

 private:
  LRESULT HandleInitDialog(WPARAM, LPARAM);
  LRESULT HandleGetFont(WPARAM, LPARAM);
  friend struct WndAccess;
  bool m_bModalRunning = false;
  UINT m_nDpi = USER_DEFAULT_SCREEN_DPI;
  HFONT m_hTemplateFont = nullptr;  // the font the dialog was made with
  CFont m_fontScaled;               // the template font at m_nDpi, after a DPI change
};

// ---- Controls ------------------------------------------------------------------------------

class CButton : public CWnd {
 public:
  int GetCheck() const;  // BST_CHECKED or BST_UNCHECKED
  void SetCheck(int check);
  bool Create(std::u16string_view text, uint32_t style, const RECT& rect, CWnd* parent, int id);
};

class CStatic : public CWnd {
 public:
  bool Create(std::u16string_view text, uint32_t style, const RECT& rect, CWnd* parent,
              int id = -1);
};

class CEdit : public CWnd {
 public:
  bool Create(uint32_t style, const RECT& rect, CWnd* parent, int id);
  void SetLimitText(UINT max);  // EM_LIMITTEXT
  void LimitText(UINT max) { SetLimitText(max); }
  void SetSel(int start, int end, bool noScroll = false);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(std::u16string_view text, bool canUndo = false);
};

class CListBox : public CWnd {
 public:
  int AddString(std::u16string_view text);                // sorted into place with LBS_SORT
  int InsertString(int index, std::u16string_view text);  // never sorted; -1 appends
  int DeleteString(UINT index);  // returns the remaining count, LB_ERR if no item
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;  // LB_ERR without selection
  int SetCurSel(int index);
  std::u16string GetText(int index) const;  // empty for a missing item
  int GetTextLen(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  int GetItemRect(int index, RECT* rect) const;  // client coordinates; LB_ERR if no item
  int GetTopIndex() const;
};

class CComboBox : public CWnd {
 public:
  int AddString(std::u16string_view text);
  int InsertString(int index, std::u16string_view text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;  // CB_ERR without selection
  int SetCurSel(int index);
  std::u16string GetLBText(int index) const;
};

// A tooltip control; inactive until a tool with a text is added and it is activated.
class CToolTipCtrl : public CWnd {
 public:
  bool Create(CWnd* parent, uint32_t style = 0);
  void Activate(bool activate);
  bool AddTool(CWnd* wnd, std::u16string_view text, const RECT* rect, UINT toolId);
  void RelayEvent(MSG* msg);
  // A tool that is the whole window `tool` (a child of the tooltip's parent): the tooltip
  // watches the window's mouse messages itself, no RelayEvent needed. Adding it again replaces
  // its text. Texts may hold line breaks.
  bool SetWindowTool(HWND tool, std::u16string_view text);
};

// ---- Data exchange -------------------------------------------------------------------------

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, bool saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  // The control with this ID in the dialog, or null (and the exchange is marked failed).
  HWND PrepareCtrl(int id);

  bool m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  bool m_bFailed = false;
};

// Attaches `control` to the dialog's control `id` the first time (SubclassDlgItem).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// A check box's state as 0 / 1.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked radio button in the group that starts with `id` (the buttons up to
// the next WS_GROUP control); -1 when none is checked.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, std::u16string& value);

// ---- Application -------------------------------------------------------------------------

// AfxMessageBox: a message box owned by the active window, captioned with the application's
// name. The ID of the button pressed.
int AfxMessageBox(std::u16string_view text, UINT type = MB_OK, UINT helpId = 0);
// The application's name ("KeyforgeHelper" unless set).
std::u16string AfxGetAppName();
void AfxSetAppName(std::u16string_view name);

}  // namespace plat
