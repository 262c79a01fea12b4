#include "ui/SkinHyperLink.h"

#include <algorithm>

#include "ui/UiStrings.h"

using namespace plat;

namespace {
constexpr int kFontHeight = 12;  // pixels at 96 DPI
constexpr UINT kToolId = 100;
}  // namespace

BEGIN_MESSAGE_MAP(CSkinHyperLink, CStatic)
ON_WM_PAINT()
ON_WM_CREATE()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, &CSkinHyperLink::OnMouseLeave)
ON_MESSAGE(WM_SETTEXT, &CSkinHyperLink::OnSetText)
ON_CONTROL_REFLECT(STN_CLICKED, &CSkinHyperLink::OnClicked)
END_MESSAGE_MAP()

CSkinHyperLink::~CSkinHyperLink() {
  m_fontNormal.DeleteObject();
  m_fontUnderline.DeleteObject();
  if (m_toolTip.GetSafeHwnd()) m_toolTip.DestroyWindow();
}

// The fonts are made here only: a link created with Create rather than subclassed has none.
void CSkinHyperLink::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  AddNotifyStyle();
  if (m_bAutoSize) FitToText();
  SetUpToolTip();
  CreateFonts();
  if (m_bAutoSize) FitToText();  // now with the link's own font at hand
}

bool CSkinHyperLink::PreTranslateMessage(MSG* msg) {
  if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
  return CStatic::PreTranslateMessage(msg);
}

int CSkinHyperLink::OnCreate(CREATESTRUCTW* cs) {
  if (CStatic::OnCreate(cs) == -1) return -1;
  AddNotifyStyle();
  if (m_bAutoSize) FitToText();
  SetUpToolTip();
  return 0;
}

void CSkinHyperLink::OnPaint() {
  CPaintDC dc(this);
  RECT rect;
  GetClientRect(&rect);
  if (!m_bTransparent) dc.FillSolidRect(rect, m_crBackground);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_bHover ? m_crHover : m_bVisited ? m_crVisited : m_crNormal);

  const uint32_t style = GetStyle();
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  if (style & SS_RIGHT)
    format |= DT_RIGHT;
  else if (style & SS_CENTER)
    format |= DT_CENTER;

  CFont& font = m_bUseUnderline ? m_fontUnderline : m_fontNormal;
  // Without its underlined font the link draws nothing rather than a plain label.
  if (m_bUseUnderline && !font.GetSafeHandle()) return;
  const HFONT old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
  dc.DrawTextW(GetWindowTextW(), &rect, format);
  if (old) dc.SelectObject(old);
}

bool CSkinHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

// Repaints once on entering; the leave notification repaints again.
void CSkinHyperLink::OnMouseMove(UINT, POINT) {
  if (!m_bHover) {
    m_bHover = true;
    InvalidateRect(nullptr, true);
    TRACKMOUSEEVENT track;
    track.cbSize = 16;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&track);
  }
  Default();
}

LRESULT CSkinHyperLink::OnMouseLeave(WPARAM, LPARAM) {
  m_bHover = false;
  InvalidateRect(nullptr, true);
  return 0;
}

LRESULT CSkinHyperLink::OnSetText(WPARAM, LPARAM) {
  const LRESULT result = Default();
  if (m_bAutoSize) FitToText();
  return result;
}

void CSkinHyperLink::OnClicked() {
  if (CWnd* parent = GetParent())
    parent->PostMessageW(UM_SKIN_HYPERLINK_CLICKED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  if (!m_bVisited) {
    m_bVisited = true;
    InvalidateRect(nullptr, true);
  }
}

// A static control reports clicks only with SS_NOTIFY.
void CSkinHyperLink::AddNotifyStyle() {
  SetWindowLongW(m_hWnd, GWL_STYLE, GetWindowLongW(m_hWnd, GWL_STYLE) | SS_NOTIFY);
}

// Measured in the window's own DC as GetDC gives it, without selecting a font. That font is
// the system's at the DC's DPI; a window at another DPI (a per-monitor aware host's on another
// monitor) takes the size scaled to its own. Where the system font does not grow with the DPI
// (Wine's), the control still takes the room the link's own font needs.
void CSkinHyperLink::FitToText() {
  if (!m_hWnd) return;
  RECT rect;
  GetWindowRect(&rect);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
  const std::u16string text = GetWindowTextW();
  SIZE size, own{};
  UINT dcDpi;
  {
    CClientDC dc(this);
    dc.GetTextExtentPoint32W(text, &size);
    dcDpi = static_cast<UINT>(dc.GetDeviceCaps(LOGPIXELSY));
    CFont& font = m_bUseUnderline ? m_fontUnderline : m_fontNormal;
    if (font.GetSafeHandle()) {
      const HFONT old = dc.SelectObject(&font);
      dc.GetTextExtentPoint32W(text, &own);
      dc.SelectObject(old);
    }
  }
  const UINT dpi = GetDpiForWindow(m_hWnd);
  MoveWindow(rect.left, rect.top, std::max(ScaleForDpi(size.cx, dpi, dcDpi), own.cx),
             std::max(ScaleForDpi(size.cy, dpi, dcDpi), own.cy), true);
}

// The fonts and the fitted size again, at the window's DPI now.
void CSkinHyperLink::UpdateForDpi() {
  m_fontNormal.DeleteObject();
  m_fontUnderline.DeleteObject();
  CreateFonts();
  if (m_bAutoSize) FitToText();
  Invalidate();
}

void CSkinHyperLink::SetUpToolTip() {
  if (!m_hWnd) return;
  if (!m_toolTip.GetSafeHwnd()) m_toolTip.Create(this, 0);
  if (m_strTipText.empty()) {
    m_toolTip.Activate(false);
    return;
  }
  m_toolTip.Activate(true);
  RECT rect;
  GetClientRect(&rect);
  m_toolTip.AddTool(this, m_strTipText, &rect, kToolId);
}

void CSkinHyperLink::CreateFonts() {
  const std::u16string face = LoadFontFace(u"songti", u"宋体");
  const int height = ScaleForDpi(kFontHeight, GetDpiForWindow(m_hWnd));
  for (CFont* font : {&m_fontNormal, &m_fontUnderline}) {
    const uint8_t underline = font == &m_fontUnderline ? 1 : 0;
    font->CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, underline, 0, 0, 0, 0, 0, FF_SWISS,
                      face.c_str());
  }
}
