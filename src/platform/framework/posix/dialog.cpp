// Headless dialogs: objects attached to windows, dialogs built from templates, the dialog
// manager's keys, the scripted modal loop and the answered message boxes.
#include <algorithm>
#include <deque>
#include <functional>

#include "platform/framework/keystate.h"
#include "platform/framework/posix/wndstate.h"
#include "platform/framework/wndcore.h"
#include "platform/resource.h"

namespace plat {
namespace posix {
namespace {

struct ModalState {
  std::deque<std::function<void(CDialog&)>> scripts;
  std::deque<int> answers;
  std::vector<test::MessageBoxRecord> boxes;
};

ModalState& Modal() {
  static ModalState state;
  return state;
}

// The pixel rectangle of a template rectangle given in dialog units.
RECT PixelRect(int x, int y, int cx, int cy, UINT dpi) {
  int left = DluToPixelsX(x, dpi);
  int top = DluToPixelsY(y, dpi);
  return RECT{left, top, left + DluToPixelsX(cx, dpi), top + DluToPixelsY(cy, dpi)};
}

// The font of a DS_SETFONT template: its point size at the dialog's DPI.
HFONT TemplateFont(const DialogTemplate& t, UINT dpi) {
  if (!t.hasFont) return nullptr;
  auto* font = new HFONT__;
  font->face = t.faceName;
  font->height = -static_cast<int>((static_cast<UINT>(t.pointSize) * dpi + 36) / 72);
  font->weight = t.weight;
  font->italic = t.italic;
  return font;
}

bool IsTabStop(HWND hwnd) {
  return (hwnd->style & WS_TABSTOP) && (hwnd->style & WS_VISIBLE) && !(hwnd->style & WS_DISABLED);
}

HWND FirstTabStop(HWND dialog) {
  for (HWND child : dialog->children) {
    if (IsTabStop(child)) return child;
  }
  return nullptr;
}

// Tab and Shift+Tab: the next or previous tab stop among the dialog's controls.
void MoveFocus(HWND dialog, bool backwards) {
  std::vector<HWND> stops;
  for (HWND child : dialog->children) {
    if (IsTabStop(child)) stops.push_back(child);
  }
  if (stops.empty()) return;
  auto at = std::find(stops.begin(), stops.end(), GetFocus());
  size_t n = stops.size();
  size_t index = at == stops.end() ? 0 : static_cast<size_t>(at - stops.begin());
  size_t next = at == stops.end() ? 0 : backwards ? (index + n - 1) % n : (index + 1) % n;
  SetFocus(stops[next]);
}

bool IsPushButton(HWND hwnd) {
  if (!hwnd || hwnd->className != u"Button") return false;
  uint32_t type = hwnd->style & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Attaches the object before the window's first message, as on Windows, and sends WM_CREATE;
// a refusal (-1) destroys the window.
bool AttachAndCreate(HWND hwnd, CWnd* wnd) {
  wnd->m_hWnd = hwnd;
  wnd->PreSubclassWindow();
  detail::AttachWindow(hwnd, wnd);
  if (SendMessageW(hwnd, WM_CREATE) != -1) return true;
  DestroyWindow(hwnd);
  wnd->m_hWnd = nullptr;
  return false;
}

}  // namespace

void ClearModalState() {
  Modal() = ModalState();
}

}  // namespace posix

using namespace posix;

namespace detail {

bool AttachWindow(HWND hwnd, CWnd* wnd) {
  if (!IsAlive(hwnd) || hwnd->object) return false;
  hwnd->object = wnd;
  return true;
}

void DetachWindow(HWND hwnd) {
  if (IsAlive(hwnd)) hwnd->object = nullptr;
}

CWnd* AttachedObject(HWND hwnd) {
  return IsAlive(hwnd) ? hwnd->object : nullptr;
}

LRESULT CallOriginalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return IsAlive(hwnd) ? ClassProc(hwnd, message, wParam, lParam) : 0;
}

HWND CreateDialogWindow(CDialog* dialog, UINT id, HWND parent) {
  DialogTemplate t;
  if (!LoadDialogTemplate(GetCurrentResourceHandle(), id, t)) return nullptr;
  // A child template without a parent becomes a top-level window here (Windows refuses it), so
  // that a page can be tested on its own.
  bool child = (t.style & WS_CHILD) != 0 && IsAlive(parent);
  const UINT dpi = child ? parent->dpi : ScreenDpi();

  // The template gives the client area; the window adds its frame and caption around it.
  RECT client = PixelRect(t.x, t.y, t.cx, t.cy, dpi);
  HWND hwnd = NewWindow(u"#32770", t.caption, t.style & ~WS_VISIBLE, t.exStyle, 0, parent, client);
  RECT inner;
  GetClientRect(hwnd, &inner);
  hwnd->rect.right += client.Width() - inner.Width();
  hwnd->rect.bottom += client.Height() - inner.Height();
  if (!child && IsAlive(parent)) {
    // A pop-up's template position is relative to its owner's client area.
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    hwnd->rect.left += origin.x;
    hwnd->rect.right += origin.x;
    hwnd->rect.top += origin.y;
    hwnd->rect.bottom += origin.y;
  }
  hwnd->ownedFont = TemplateFont(t, dpi);
  hwnd->font = hwnd->ownedFont;

  if (!AttachAndCreate(hwnd, dialog)) return nullptr;
  for (const DialogItem& item : t.items) {
    HWND control = NewWindow(item.className, item.text, item.style | WS_CHILD, item.exStyle,
                             item.id, hwnd, PixelRect(item.x, item.y, item.cx, item.cy, dpi));
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(hwnd->font), 0);
  }
  LRESULT setFocus =
      SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(hwnd)), 0);
  if (!IsAlive(hwnd)) return nullptr;
  if (setFocus && !child) {
    HWND first = FirstTabStop(hwnd);
    SetFocus(first ? first : hwnd);
  }
  if (t.style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

HWND CreateChildWindow(CWnd* wnd, uint32_t exStyle, const char16_t* className,
                       std::u16string_view text, uint32_t style, const RECT& rect, HWND parent,
                       int id) {
  if (!IsAlive(parent) && (style & WS_CHILD)) return nullptr;
  HWND hwnd = NewWindow(className, text, style, exStyle, id, parent, rect);
  return AttachAndCreate(hwnd, wnd) ? hwnd : nullptr;
}

void RunModalLoop(CDialog* dialog) {
  test::PumpMessages();
  ModalState& modal = Modal();
  if (WndAccess::ModalRunning(*dialog) && !modal.scripts.empty()) {
    auto script = std::move(modal.scripts.front());
    modal.scripts.pop_front();
    script(*dialog);
    test::PumpMessages();
  }
  if (WndAccess::ModalRunning(*dialog) && dialog->m_hWnd) {
    SendMessageW(dialog->m_hWnd, WM_CLOSE);
    test::PumpMessages();
  }
  if (WndAccess::ModalRunning(*dialog)) dialog->EndDialog(IDCANCEL);
}

void WakeModalLoop() {}

// As the dialog manager does, the dialog keys act on the dialog and every other message of the
// dialog's windows is translated and dispatched here: no window above the dialog sees it.
bool IsDialogMessageW(HWND dialog, MSG* msg) {
  if (msg->message != WM_KEYDOWN) {
    TranslateAndDispatch(*msg);
    return true;
  }
  switch (static_cast<int>(msg->wParam)) {
    case VK_RETURN: {
      // The focused push button, else the default button, else IDOK.
      HWND focus = GetFocus();
      int id = IDOK;
      if (IsPushButton(focus) && IsChild(dialog, focus)) {
        id = focus->id;
      } else if (auto def = static_cast<std::uintptr_t>(SendMessageW(dialog, DM_GETDEFID));
                 HiWord(def) != 0) {
        id = static_cast<int>(LoWord(def));
      }
      SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(MakeLParam(id, BN_CLICKED)),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
      return true;
    }
    case VK_ESCAPE:
      SendMessageW(dialog, WM_COMMAND, IDCANCEL,
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return true;
    case VK_TAB:
      MoveFocus(dialog, GetAsyncKeyState(VK_SHIFT) < 0);
      return true;
    default:
      TranslateAndDispatch(*msg);
      return true;
  }
}

HWND ActiveWindow() {
  // The newest visible, enabled top-level window stands for the active one.
  std::vector<HWND> tops = LivingTopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (((*it)->style & WS_VISIBLE) && !((*it)->style & WS_DISABLED)) return *it;
  }
  return nullptr;
}

// The headless base units depend on the DPI alone.
void TemplateUnitsToPixels(HWND, HFONT, UINT dpi, RECT* rect) {
  *rect = PixelRect(rect->left, rect->top, rect->Width(), rect->Height(), dpi);
}

HWND NextSibling(HWND hwnd) {
  if (!IsAlive(hwnd) || !IsChildStyle(hwnd) || !hwnd->parent) return nullptr;
  auto& siblings = hwnd->parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), hwnd);
  return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
}

}  // namespace detail

int MessageBoxW(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
  ModalState& modal = Modal();
  int answer;
  if (!modal.answers.empty()) {
    answer = modal.answers.front();
    modal.answers.pop_front();
  } else {
    UINT buttons = type & 0xF;
    answer = buttons == MB_OK ? IDOK : buttons == MB_YESNO ? IDNO : IDCANCEL;
  }
  modal.boxes.push_back(
      test::MessageBoxRecord{owner, std::u16string(text), std::u16string(caption), type, answer});
  return answer;
}

namespace test {

void PushModalScript(std::function<void(CDialog&)> script) {
  Modal().scripts.push_back(std::move(script));
}

size_t PendingModalScripts() {
  return Modal().scripts.size();
}

void PushMessageBoxAnswer(int answer) {
  Modal().answers.push_back(answer);
}

std::vector<MessageBoxRecord> TakeMessageBoxes() {
  std::vector<MessageBoxRecord> boxes;
  boxes.swap(Modal().boxes);
  return boxes;
}

}  // namespace test
}  // namespace plat
