// The portable part of the window framework: objects and handles, message maps, data exchange,
// the dialog's life cycle. Everything that touches a window goes through the Win32-shaped free
// functions of window.h or the platform hooks of wndcore.h.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/framework/wndcore.h"
#include "platform/resource.h"

namespace plat {
namespace {

// Wrappers that FromHandle hands out for windows without an object of their own.
std::map<HWND, std::unique_ptr<CWnd>>& Wrappers() {
  // Built at the first call, so static objects of other files can use it whatever order they are
  // initialized in.
  static std::map<HWND, std::unique_ptr<CWnd>> wrappers;
  return wrappers;
}

std::u16string& AppName() {
  static std::u16string name = u"KeyforgeHelper";
  return name;
}

// Calls `visit` on every entry of the class's message map and its bases' maps, derived first,
// until it returns true.
template <typename Visit>
bool ForEachEntry(const MessageMap* map, Visit visit) {
  // The base is reached through a function, and the root map of CWnd has none, which ends the
  // walk.
  for (; map; map = map->base ? map->base() : nullptr) {
    for (const MessageMapEntry* e = map->entries; e->kind != MsgKind::End; ++e) {
      if (visit(*e)) return true;
    }
  }
  return false;
}

// Climbs only while the window has WS_CHILD, so it stops at the first popup or overlapped window.
// Null gives null, and a child without a parent gives itself.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & static_cast<long>(WS_CHILD))) {
    HWND parent = GetParent(hwnd);
    if (!parent) break;
    hwnd = parent;
  }
  return hwnd;
}

}  // namespace

namespace detail {

CWnd* WndFromHandle(HWND hwnd) {
  return CWnd::FromHandle(hwnd);
}

// Keeps the message being handled in the object, where Default finds it. Messages nest, since a
// handler may send another one to the same object, so the outer message is put back afterwards;
// without that, Default would use a pointer to a stack variable that is gone.
LRESULT CallObject(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{hwnd, message, wParam, lParam};
  const MSG*& current = WndAccess::CurrentMsg(*wnd);
  const MSG* outer = current;
  current = &msg;
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  // The object may have let go of the window (WM_NCDESTROY) but it still exists.
  WndAccess::CurrentMsg(*wnd) = outer;
  return result;
}

// Cuts the ties between a destroyed window and its objects: the attached object forgets the
// handle, and a wrapper made by FromHandle is deleted. Otherwise a later window with the same
// handle value would be taken for the old one.
void WindowDestroyed(HWND hwnd) {
  if (CWnd* wnd = AttachedObject(hwnd)) {
    DetachWindow(hwnd);
    if (wnd->m_hWnd == hwnd) wnd->m_hWnd = nullptr;
  }
  Wrappers().erase(hwnd);
}

}  // namespace detail

// ---- CWnd ----

CWnd::~CWnd() {
  // Only the object attached to the window destroys it. A wrapper from FromHandle holds the handle
  // without being attached, so deleting the wrapper leaves the window alone.
  if (m_hWnd && detail::AttachedObject(m_hWnd) == this) plat::DestroyWindow(m_hWnd);
}

// Creates no wrapper: a window without an attached object gives null.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  return hwnd ? detail::AttachedObject(hwnd) : nullptr;
}

// Prefers the attached object, else hands out one wrapper per handle, which is reused on later
// calls. The map owns the wrapper, so callers must not delete it, and it lasts only until the
// window is destroyed or subclassed.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* wnd = detail::AttachedObject(hwnd)) return wnd;
  std::unique_ptr<CWnd>& wrapper = Wrappers()[hwnd];
  if (!wrapper) wrapper = std::make_unique<CWnd>();
  wrapper->m_hWnd = hwnd;
  return wrapper.get();
}

// A window has at most one attached object, so one that already has an object is refused.
bool CWnd::SubclassWindow(HWND hwnd) {
  if (!plat::IsWindow(hwnd) || detail::AttachedObject(hwnd)) return false;
  // From here on FromHandle must return this object, not the wrapper. Pointers to the wrapper that
  // were handed out earlier are no longer valid.
  Wrappers().erase(hwnd);
  // Set before PreSubclassWindow so that an override can already use the window; taken back if
  // attaching fails.
  m_hWnd = hwnd;
  PreSubclassWindow();
  if (!detail::AttachWindow(hwnd, this)) {
    m_hWnd = nullptr;
    return false;
  }
  return true;
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
  return parent && SubclassWindow(plat::GetDlgItem(parent->m_hWnd, id));
}

// Lets go of the window without destroying it. With m_hWnd null the destructor does nothing
// either, so the window's life is now up to the caller who gets the handle.
HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (hwnd && detail::AttachedObject(hwnd) == this) detail::DetachWindow(hwnd);
  m_hWnd = nullptr;
  return hwnd;
}

bool CWnd::DestroyWindow() {
  return m_hWnd && plat::DestroyWindow(m_hWnd);
}

bool CWnd::CreateEx(uint32_t exStyle, const char16_t* className, std::u16string_view text,
                    uint32_t style, const RECT& rect, CWnd* parent, int id) {
  // One object stands for one window at a time, so creating a second one is refused.
  if (m_hWnd) return false;
  return detail::CreateChildWindow(this, exStyle, className, text, style, rect,
                                   parent ? parent->m_hWnd : nullptr, id) != nullptr;
}

bool CWnd::PreTranslateMessage(MSG*) {
  return false;
}

// Runs the message maps first; what no entry handles goes to the window's original procedure.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProcW(message, wParam, lParam);
  return result;
}

const MessageMap* CWnd::GetThisMessageMap() {
  // The root of the chain of maps: no entries and no base.
  static const MessageMapEntry entries[] = {{MsgKind::End, 0, nullptr, 0, 0, nullptr}};
  static const MessageMap map{nullptr, entries};
  return &map;
}

const MessageMap* CWnd::GetMessageMap() const {
  return GetThisMessageMap();
}

// Offers a message to the map entries, derived class first, and stops at the first match, so a
// derived handler hides a base handler for the same message. False leaves the message to
// WindowProc's default handling.
bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    // The control's own object sees its notification first.
    HWND control = reinterpret_cast<HWND>(lParam);
    // Only a control's notification carries a window handle here; for menus and accelerators
    // lParam is 0. The lookup is the permanent one because a plain wrapper has no reflecting
    // entries to ask.
    CWnd* child = control ? FromHandlePermanent(control) : nullptr;
    if (child && child != this && child->OnChildNotify(HiWord(wParam), result)) return true;
  }
  return ForEachEntry(GetMessageMap(), [&](const MessageMapEntry& e) {
    bool match = false;
    switch (e.kind) {
      case MsgKind::Message:
        match = e.message == message;
        break;
      case MsgKind::Registered:
        // The number is read through a pointer since it is known only at run time. Message 0 is
        // excluded so that an entry whose number is still 0 does not match WM_NULL.
        match = message != 0 && *e.registered == message;
        break;
      case MsgKind::Command:
        // WM_COMMAND carries only 16 bits of the id, so the entry's id is cut the same way: -1 is
        // compared as 0xFFFF.
        match = message == WM_COMMAND && e.code == HiWord(wParam) &&
                (static_cast<UINT>(e.id) & 0xFFFF) == LoWord(wParam);
        break;
      default:
        break;
    }
    if (match) *result = e.invoke(this, wParam, lParam);
    return match;
  });
}

// Looks only at the reflecting entries of the control's own class. A match keeps the notification
// from the parent's map.
bool CWnd::OnChildNotify(UINT code, LRESULT* result) {
  return ForEachEntry(GetMessageMap(), [&](const MessageMapEntry& e) {
    if (e.kind != MsgKind::Reflect || e.code != code) return false;
    *result = e.invoke(this, 0, 0);
    return true;
  });
}

// True copies from the controls into the members, false from the members into the controls. A
// failure does not undo what was transferred before it.
bool CWnd::UpdateData(bool saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return !dx.m_bFailed;
}

// Passes the message now being handled to the original procedure with the parameters it arrived
// with, even if the handler has changed its own copies. Outside a message it returns 0.
LRESULT CWnd::Default() {
  const MSG* msg = m_pCurrentMsg;
  return msg ? DefWindowProcW(msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT CWnd::DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) {
  // The object can outlive its window, and then there is no procedure left to call.
  return m_hWnd ? detail::CallOriginalProc(m_hWnd, message, wParam, lParam) : 0;
}

LRESULT CWnd::SendMessageW(UINT message, WPARAM wParam, LPARAM lParam) const {
  return plat::SendMessageW(m_hWnd, message, wParam, lParam);
}

bool CWnd::PostMessageW(UINT message, WPARAM wParam, LPARAM lParam) const {
  return plat::PostMessageW(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetParent() const {
  return FromHandle(plat::GetParent(m_hWnd));
}
CWnd* CWnd::GetDlgItem(int id) const {
  return FromHandle(plat::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgCtrlID() const {
  return plat::GetDlgCtrlID(m_hWnd);
}

void CWnd::SetDlgItemTextW(int id, std::u16string_view text) {
  plat::SetWindowTextW(plat::GetDlgItem(m_hWnd, id), text);
}

std::u16string CWnd::GetDlgItemTextW(int id) const {
  return plat::GetWindowTextW(plat::GetDlgItem(m_hWnd, id));
}

void CWnd::SetWindowTextW(std::u16string_view text) {
  plat::SetWindowTextW(m_hWnd, text);
}
std::u16string CWnd::GetWindowTextW() const {
  return plat::GetWindowTextW(m_hWnd);
}
int CWnd::GetWindowTextLengthW() const {
  return static_cast<int>(SendMessageW(WM_GETTEXTLENGTH));
}

bool CWnd::ShowWindow(int cmdShow) {
  return plat::ShowWindow(m_hWnd, cmdShow);
}
bool CWnd::IsWindowVisible() const {
  return plat::IsWindowVisible(m_hWnd);
}
bool CWnd::EnableWindow(bool enable) {
  return plat::EnableWindow(m_hWnd, enable);
}
uint32_t CWnd::GetStyle() const {
  return static_cast<uint32_t>(plat::GetWindowLongW(m_hWnd, GWL_STYLE));
}

// Removes before it adds, so a bit named in both ends up set: style 5, remove 1, add 3 gives 4 | 3
// = 7. When nothing would change it returns false and leaves the window untouched, swpFlags
// included.
bool CWnd::ModifyStyle(uint32_t remove, uint32_t add, UINT swpFlags) {
  uint32_t style = GetStyle();
  uint32_t changed = (style & ~remove) | add;
  if (changed == style) return false;
  plat::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<long>(changed));
  // Windows caches frame data, so a changed border or caption style shows only after SetWindowPos
  // with SWP_FRAMECHANGED. The zeros are ignored because of the no-move and no-size flags.
  if (swpFlags) {
    plat::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

// A null insertAfter means the top of the z-order, unless flags hold SWP_NOZORDER.
bool CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return plat::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy,
                            flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint) {
  plat::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT& rect, bool repaint) {
  MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

void CWnd::GetWindowRect(RECT* rect) const {
  plat::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(RECT* rect) const {
  plat::GetClientRect(m_hWnd, rect);
}

void CWnd::ScreenToClient(RECT* rect) const {
  POINT topLeft{rect->left, rect->top};
  POINT bottomRight{rect->right, rect->bottom};
  plat::ScreenToClient(m_hWnd, &topLeft);
  plat::ScreenToClient(m_hWnd, &bottomRight);
  *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::ClientToScreen(RECT* rect) const {
  POINT topLeft{rect->left, rect->top};
  POINT bottomRight{rect->right, rect->bottom};
  plat::ClientToScreen(m_hWnd, &topLeft);
  plat::ClientToScreen(m_hWnd, &bottomRight);
  *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

CWnd* CWnd::SetFocus() {
  return FromHandle(plat::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
  return FromHandle(plat::GetFocus());
}

void CWnd::Invalidate(bool erase) {
  plat::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(const RECT* rect, bool erase) {
  plat::InvalidateRect(m_hWnd, rect, erase);
}
bool CWnd::RedrawWindow(const RECT* rect, UINT flags) {
  return plat::RedrawWindow(m_hWnd, rect, flags);
}

HFONT CWnd::GetFont() const {
  return reinterpret_cast<HFONT>(SendMessageW(WM_GETFONT));
}
void CWnd::SetFont(HFONT font, bool redraw) {
  SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
}

int CWnd::MessageBoxW(std::u16string_view text, std::u16string_view caption, UINT type) {
  // The name is a temporary string that the view points into. It lives until the end of this full
  // expression, so the call must stay in the same statement; a view kept in a local variable would
  // dangle.
  return plat::MessageBoxW(m_hWnd, text, caption.empty() ? AfxGetAppName() : caption, type);
}

// Offers a message to the attached objects from its target window upwards, so a control can take
// it before its dialog does. The first object to return true ends the walk.
bool WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = plat::GetParent(hwnd)) {
    if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg)) {
      return true;
    }
    // Tested after the offer, so that the stop window gets its turn too.
    if (hwnd == stop) break;
  }
  return false;
}

// ---- CDialog ----

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_MESSAGE(WM_GETFONT, &CDialog::HandleGetFont)
ON_MESSAGE(WM_DPICHANGED, &CDialog::OnDpiChanged)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // Done while the object is still a CDialog. Once ~CWnd runs, virtual calls reach only CWnd's
  // versions, and messages sent during destruction would miss the dialog's map.
  DestroyWindow();
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
  if (m_hWnd) return false;
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  m_nModalResult = -1;
  return detail::CreateDialogWindow(this, templateId, parent ? parent->m_hWnd : nullptr) != nullptr;
}

// Creates the dialog, runs its own message loop until EndDialog, and returns the result stored
// there. It returns -1 when the object already has a window or the dialog cannot be created.
intptr_t CDialog::DoModal() {
  if (m_hWnd) return -1;
  // The parent may be a control or a page, but disabling only that would leave the rest of its
  // window usable, so the top-level window is taken.
  HWND owner = m_pParentWnd ? TopLevelOf(m_pParentWnd->m_hWnd) : detail::ActiveWindow();
  // The owner takes no input while the dialog runs, as with any modal window.
  bool ownerWasEnabled = owner && plat::IsWindowEnabled(owner);
  // An owner that was disabled before, for example by an outer modal dialog, is left alone and is
  // not enabled at the end.
  if (ownerWasEnabled) plat::EnableWindow(owner, false);
  m_nModalResult = -1;
  intptr_t result = -1;
  if (detail::CreateDialogWindow(this, m_nIDTemplate, owner)) {
    // EndDialog reads this flag to tell whether there is a loop to wake.
    m_bModalRunning = true;
    plat::ShowWindow(m_hWnd, SW_SHOW);
    detail::RunModalLoop(this);
    m_bModalRunning = false;
    result = m_nModalResult;
  }
  // Comes before DestroyWindow: Windows cannot activate a disabled owner and would turn to another
  // window when the dialog goes.
  if (ownerWasEnabled) plat::EnableWindow(owner, true);
  DestroyWindow();
  return result;
}

// Stores the result and hides the window but does not destroy it. For a modal dialog DoModal does
// that after its loop has ended; a dialog made with Create stays, hidden, until it is destroyed
// separately.
void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (m_bModalRunning) {
    m_bModalRunning = false;
    detail::WakeModalLoop();
  }
  if (m_hWnd) plat::ShowWindow(m_hWnd, SW_HIDE);
}

// Fills the controls from the members. Returning true lets the system set the first focus; an
// override that sets the focus itself returns false.
bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  // If the exchange fails the dialog stays open. OnCancel makes no exchange, so the members keep
  // their values there.
  if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

// Lets the dialog manager handle keys such as Tab, Enter and Esc. Only keyboard and mouse messages
// for the dialog or a window inside it are passed on.
bool CDialog::PreTranslateMessage(MSG* msg) {
  bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
               (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
  if (!input || !m_hWnd) return false;
  if (msg->hwnd != m_hWnd && !plat::IsChild(m_hWnd, msg->hwnd)) return false;
  return detail::IsDialogMessageW(m_hWnd, msg);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  // The original procedure handles the message before OnInitDialog, so an override finds its work
  // done.
  Default();
  // The DPI that the present layout belongs to; RescaleForDpi scales from this value.
  m_nDpi = GetDpiForWindow(m_hWnd);
  return OnInitDialog() ? 1 : 0;
}

// After a rescale the dialog must report the scaled font, while the original procedure knows only
// the one the dialog was created with. RescaleForDpi also relies on this answer, through GetFont,
// to find the font its controls use now.
LRESULT CDialog::HandleGetFont(WPARAM wParam, LPARAM lParam) {
  if (m_fontScaled.GetSafeHandle()) return reinterpret_cast<LRESULT>(m_fontScaled.GetSafeHandle());
  return DefWindowProcW(WM_GETFONT, wParam, lParam);
}

LRESULT CDialog::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  // The system suggests a window rectangle for the new DPI. It is applied first because
  // RescaleForDpi reads the resulting client area as the limit for the children.
  if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
    SetWindowPos(nullptr, suggested->left, suggested->top, suggested->Width(), suggested->Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RescaleForDpi(LoWord(wParam));
  return 0;
}

namespace {

// Scales the rectangles of the windows below `parent` from `from` to `to` DPI (the parent's
// own size scaled already), and gives every one that used font `oldFont` the font `newFont`.
// Child dialogs rescale themselves. `shown` is the part of the parent's client area that its
// own parents show: a window that reached no further than that stays inside it, whatever the
// rounding.
void RescaleChildren(HWND parent, UINT to, UINT from, HFONT oldFont, HFONT newFont,
                     const RECT& shown) {
  // The shown area is in new pixels, so it is scaled back to compare with the old positions: 900
  // at 144 DPI was 600 at 96.
  const RECT shownBefore{0, 0, ScaleForDpi(shown.right, from, to),
                         ScaleForDpi(shown.bottom, from, to)};
  for (HWND child = plat::GetWindow(parent, GW_CHILD); child;
       child = plat::GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    plat::GetWindowRect(child, &r);
    POINT topLeft{r.left, r.top};
    plat::ScreenToClient(parent, &topLeft);
    const RECT old{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
    RECT scaled{ScaleForDpi(old.left, to, from), ScaleForDpi(old.top, to, from),
                ScaleForDpi(old.right, to, from), ScaleForDpi(old.bottom, to, from)};
    // From 96 to 120 DPI with 127 pixels shown, and with rounding to nearest, the old limit is
    // 102. A child that ended at 102 would scale to 128 and is held at 127. A child that already
    // reached past the limit is not cut.
    if (old.right <= shownBefore.right) scaled.right = std::min(scaled.right, shown.right);
    if (old.bottom <= shownBefore.bottom) scaled.bottom = std::min(scaled.bottom, shown.bottom);
    // The height a combo box is given is its field's and its dropped list's together. (Only a
    // combo box fills in the rectangle; it answers CB_OKAY, 0, as every other window does.)
    RECT list{};
    plat::SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    if (list.right != list.left)
      scaled.bottom = scaled.top + ScaleForDpi(old.Height() + list.Height(), to, from);
    // The font first: a combo box given a font sizes its list again.
    const bool dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(child)) != nullptr;
    // A window with a font of its own keeps it. A child dialog is left out because its
    // RescaleForDpi chooses its font.
    if (!dialog && reinterpret_cast<HFONT>(plat::SendMessageW(child, WM_GETFONT)) == oldFont)
      plat::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(newFont), 1);
    plat::SetWindowPos(child, nullptr, scaled.left, scaled.top, scaled.Width(), scaled.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    plat::GetClientRect(child, &client);
    // The visible part in the child's own coordinates: with 900 shown, a child at 880 whose client
    // area is 100 wide shows only 20.
    const RECT childShown{0, 0, std::min(client.right, shown.right - scaled.left),
                          std::min(client.bottom, shown.bottom - scaled.top)};
    // A child dialog scales from its own m_nDpi and template; other windows go on with the same
    // fonts and factor.
    if (dialog)
      static_cast<CDialog*>(CWnd::FromHandlePermanent(child))->RescaleForDpi(to, childShown);
    else
      RescaleChildren(child, to, from, oldFont, newFont, childShown);
  }
}

}  // namespace

// For a dialog that no parent cuts off, the whole client area counts as shown.
void CDialog::RescaleForDpi(UINT dpi) {
  RECT client;
  GetClientRect(&client);
  RescaleForDpi(dpi, client);
}

void CDialog::RescaleForDpi(UINT dpi, const RECT& shown) {
  // Scaling starts from the current layout, so a repeated call for the same DPI must do nothing or
  // the layout would grow again.
  if (!m_hWnd || dpi == 0 || dpi == m_nDpi) return;
  const HFONT oldFont = GetFont();
  // The first font is kept as the model for all later ones, since a scaled font is replaced at the
  // next change of DPI.
  if (!m_hTemplateFont) m_hTemplateFont = oldFont;
  // The template's point size at the new DPI, as the dialog manager makes it.
  CFont scaled;
  DialogTemplate t;
  // Without a template or a font in it, scaled stays empty: the controls keep their font and only
  // their rectangles are scaled.
  if (m_hTemplateFont && LoadDialogTemplate(GetCurrentResourceHandle(), m_nIDTemplate, t) &&
      t.hasFont) {
    // A negative height asks for the character height instead of the cell height: 9 points at 144
    // DPI give 9 * 144 / 72 = 18, passed as -18.
    scaled.CreateFontLike(m_hTemplateFont, -ScaleForDpi(t.pointSize, dpi, 72));
  }
  const HFONT newFont = scaled.GetSafeHandle() ? scaled.GetSafeHandle() : oldFont;
  RescaleChildren(m_hWnd, dpi, m_nDpi, oldFont, newFont, shown);
  // The template's own controls then go where the dialog manager puts them at the new DPI:
  // their dialog units in the base units of the new font (the font's line height and width
  // do not grow in proportion to the DPI). The windows the code made (pages) are not among
  // them.
  std::vector<HWND> controls;
  for (HWND child = plat::GetWindow(m_hWnd, GW_CHILD); child;
       child = plat::GetWindow(child, GW_HWNDNEXT)) {
    if (!dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(child))) controls.push_back(child);
  }
  // Window i is paired with template item i, which relies on the z-order being the template's
  // order. If the counts differ, for instance because code added a control, the proportional
  // positions from RescaleChildren stay.
  if (scaled.GetSafeHandle() && controls.size() == t.items.size()) {
    for (size_t i = 0; i < controls.size(); ++i) {
      const DialogItem& item = t.items[i];
      // Still in dialog units here; the next call turns it into pixels for the new font.
      RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
      detail::TemplateUnitsToPixels(m_hWnd, newFont, dpi, &r);
      plat::SetWindowPos(controls[i], nullptr, r.left, r.top, r.Width(), r.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // Changed only now, because RescaleChildren needed the old value to scale from.
  m_nDpi = dpi;
  // The font the controls used before is deleted only now that none uses it.
  m_fontScaled.Swap(scaled);
  Invalidate();
}

// ---- Controls ----

int CButton::GetCheck() const {
  return static_cast<int>(SendMessageW(BM_GETCHECK));
}
void CButton::SetCheck(int check) {
  SendMessageW(BM_SETCHECK, static_cast<WPARAM>(check));
}
bool CButton::Create(std::u16string_view text, uint32_t style, const RECT& rect, CWnd* parent,
                     int id) {
  return CreateEx(0, u"Button", text, style, rect, parent, id);
}

bool CStatic::Create(std::u16string_view text, uint32_t style, const RECT& rect, CWnd* parent,
                     int id) {
  return CreateEx(0, u"Static", text, style, rect, parent, id);
}

bool CEdit::Create(uint32_t style, const RECT& rect, CWnd* parent, int id) {
  return CreateEx(0, u"Edit", u"", style, rect, parent, id);
}
void CEdit::SetLimitText(UINT max) {
  SendMessageW(EM_LIMITTEXT, max);
}
void CEdit::SetSel(int start, int end, bool noScroll) {
  // A start of 0 with an end of -1 selects the whole text. The message does not scroll by itself,
  // hence the second one.
  SendMessageW(EM_SETSEL, static_cast<WPARAM>(start), end);
  if (!noScroll) SendMessageW(EM_SCROLLCARET);
}
void CEdit::GetSel(int& start, int& end) const {
  // Both ends come packed into one result, 16 bits each.
  auto sel = static_cast<std::uintptr_t>(SendMessageW(EM_GETSEL));
  start = static_cast<int>(LoWord(sel));
  end = static_cast<int>(HiWord(sel));
}
void CEdit::ReplaceSel(std::u16string_view text, bool canUndo) {
  // Copied because a view need not end in a NUL, which the message expects.
  std::u16string buffer(text);
  SendMessageW(EM_REPLACESEL, canUndo ? 1 : 0, reinterpret_cast<LPARAM>(buffer.c_str()));
}

namespace {
// The item messages of list boxes and combo boxes differ only in their numbers.
struct ItemMessages {
  UINT add, insert, remove, reset, count, getSel, setSel, getText, getTextLen;
};
// Filled by position, so the order must match the fields of ItemMessages.
constexpr ItemMessages kListBox{LB_ADDSTRING,    LB_INSERTSTRING, LB_DELETESTRING,
                                LB_RESETCONTENT, LB_GETCOUNT,     LB_GETCURSEL,
                                LB_SETCURSEL,    LB_GETTEXT,      LB_GETTEXTLEN};
constexpr ItemMessages kComboBox{CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING,
                                 CB_RESETCONTENT, CB_GETCOUNT,     CB_GETCURSEL,
                                 CB_SETCURSEL,    CB_GETLBTEXT,    CB_GETLBTEXTLEN};

int SendText(const CWnd& wnd, UINT message, WPARAM wParam, std::u16string_view text) {
  // As in ReplaceSel, the copy supplies the NUL that a view may lack.
  std::u16string buffer(text);
  return static_cast<int>(
      wnd.SendMessageW(message, wParam, reinterpret_cast<LPARAM>(buffer.c_str())));
}

// Asks for the length, then fetches the text. A bad index answers with a negative number, which
// gives an empty string in either step.
std::u16string ItemText(const CWnd& wnd, const ItemMessages& m, int index) {
  auto length = static_cast<int>(wnd.SendMessageW(m.getTextLen, static_cast<WPARAM>(index)));
  if (length < 0) return {};
  // One unit more than the length, for the NUL the control writes; the resize below removes it.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  auto copied = static_cast<int>(wnd.SendMessageW(m.getText, static_cast<WPARAM>(index),
                                                  reinterpret_cast<LPARAM>(text.data())));
  text.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
  return text;
}
}  // namespace

// Returns the index the control gave the item, negative on failure. In a sorted list that need not
// be the last one.
int CListBox::AddString(std::u16string_view text) {
  return SendText(*this, kListBox.add, 0, text);
}
int CListBox::InsertString(int index, std::u16string_view text) {
  return SendText(*this, kListBox.insert, static_cast<WPARAM>(index), text);
}
int CListBox::DeleteString(UINT index) {
  return static_cast<int>(SendMessageW(kListBox.remove, index));
}
void CListBox::ResetContent() {
  SendMessageW(kListBox.reset);
}
int CListBox::GetCount() const {
  return static_cast<int>(SendMessageW(kListBox.count));
}
int CListBox::GetCurSel() const {
  return static_cast<int>(SendMessageW(kListBox.getSel));
}
// An index of -1 clears the selection; the list box answers -1 then as well, although nothing
// failed.
int CListBox::SetCurSel(int index) {
  return static_cast<int>(SendMessageW(kListBox.setSel, static_cast<WPARAM>(index)));
}
std::u16string CListBox::GetText(int index) const {
  return ItemText(*this, kListBox, index);
}
int CListBox::GetTextLen(int index) const {
  return static_cast<int>(SendMessageW(kListBox.getTextLen, static_cast<WPARAM>(index)));
}
int CListBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(
      SendMessageW(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MakeLParam(height, 0)));
}
int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessageW(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}
int CListBox::GetItemRect(int index, RECT* rect) const {
  return static_cast<int>(
      SendMessageW(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
int CListBox::GetTopIndex() const {
  return static_cast<int>(SendMessageW(LB_GETTOPINDEX));
}

int CComboBox::AddString(std::u16string_view text) {
  return SendText(*this, kComboBox.add, 0, text);
}
int CComboBox::InsertString(int index, std::u16string_view text) {
  return SendText(*this, kComboBox.insert, static_cast<WPARAM>(index), text);
}
int CComboBox::DeleteString(UINT index) {
  return static_cast<int>(SendMessageW(kComboBox.remove, index));
}
void CComboBox::ResetContent() {
  SendMessageW(kComboBox.reset);
}
int CComboBox::GetCount() const {
  return static_cast<int>(SendMessageW(kComboBox.count));
}
int CComboBox::GetCurSel() const {
  return static_cast<int>(SendMessageW(kComboBox.getSel));
}
int CComboBox::SetCurSel(int index) {
  return static_cast<int>(SendMessageW(kComboBox.setSel, static_cast<WPARAM>(index)));
}
std::u16string CComboBox::GetLBText(int index) const {
  return ItemText(*this, kComboBox, index);
}

// ---- Data exchange ----

HWND CDataExchange::PrepareCtrl(int id) {
  // A missing control marks the whole exchange as failed, so UpdateData returns false and OnOK
  // keeps the dialog open.
  HWND hwnd = m_pDlgWnd ? plat::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  if (!hwnd) m_bFailed = true;
  return hwnd;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Attaches once, at the first exchange, whichever direction it has; later exchanges find the
  // window set and leave it.
  if (control.m_hWnd) return;
  HWND hwnd = dx->PrepareCtrl(id);
  if (hwnd && !control.SubclassWindow(hwnd)) dx->m_bFailed = true;
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND hwnd = dx->PrepareCtrl(id);
  if (!hwnd) return;
  if (dx->m_bSaveAndValidate) {
    // A three-state box can also give 2, the indeterminate state.
    value = static_cast<int>(plat::SendMessageW(hwnd, BM_GETCHECK));
  } else {
    plat::SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(value));
  }
}

// Maps a group of radio buttons to one number: the zero-based position of the checked button, or
// -1 for none. The id must be that of the first button. Other controls in the group are not
// counted, so in radio, check box, radio the last one is 1.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  // Stays -1 when the loop finds no checked button.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND hwnd = first; hwnd; hwnd = detail::NextSibling(hwnd)) {
    auto style = static_cast<uint32_t>(plat::GetWindowLongW(hwnd, GWL_STYLE));
    // WS_GROUP marks the start of the next group. The first button normally has it too and must
    // not end its own group.
    if (hwnd != first && (style & WS_GROUP)) break;
    uint32_t type = style & BS_TYPEMASK;
    if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) continue;
    if (dx->m_bSaveAndValidate) {
      if (plat::SendMessageW(hwnd, BM_GETCHECK) == BST_CHECKED) value = index;
    } else {
      // Each button is set, checked or not, because BM_SETCHECK does not clear the others in the
      // group.
      plat::SendMessageW(hwnd, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++index;
  }
}

void DDX_Text(CDataExchange* dx, int id, std::u16string& value) {
  HWND hwnd = dx->PrepareCtrl(id);
  if (!hwnd) return;
  if (dx->m_bSaveAndValidate) {
    value = plat::GetWindowTextW(hwnd);
  } else {
    plat::SetWindowTextW(hwnd, value);
  }
}

// ---- Application ----

int AfxMessageBox(std::u16string_view text, UINT type, UINT) {
  return plat::MessageBoxW(detail::ActiveWindow(), text, AfxGetAppName(), type);
}

// Returns a copy, so a later AfxSetAppName does not change a name already fetched.
std::u16string AfxGetAppName() {
  return AppName();
}
void AfxSetAppName(std::u16string_view name) {
  AppName() = std::u16string(name);
}

}  // namespace plat
