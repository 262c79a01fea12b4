#include "ui/DlgKeyforgeHelper.h"

#include <algorithm>

#include "resource.h"
#include "ui/DialogLayout.h"
#include "ui/DlgPromptReset.h"
#include "ui/ProfileColor.h"
#include "ui/UiStrings.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CDlgKeyforgeHelper, CDialog)
ON_WM_CREATE()
ON_BN_CLICKED(IDC_SWITCH_PAGE, &CDlgKeyforgeHelper::OnSwitchPage)
ON_BN_CLICKED(IDOK, &CDlgKeyforgeHelper::OnOKClicked)
ON_BN_CLICKED(IDCANCEL, &CDlgKeyforgeHelper::OnCancelClicked)
ON_MESSAGE(UM_SKIN_HYPERLINK_CLICKED, &CDlgKeyforgeHelper::OnLinkClick)
ON_BN_CLICKED(IDC_ENABLE_CHECK, &CDlgKeyforgeHelper::OnEnableClick)
ON_CBN_SELCHANGE(IDC_SCHEME_COMBO, &CDlgKeyforgeHelper::OnSchemeChange)
ON_MESSAGE(WM_DPICHANGED, &CDlgKeyforgeHelper::OnDpiChanged)
END_MESSAGE_MAP()

namespace {

void SetLinkColor(CSkinHyperLink& link, COLORREF color) {
  link.m_crNormal = link.m_crHover = link.m_crVisited = color;
}

// How far right and down the window's children reach in its client area.
SIZE ChildrenExtent(HWND window) {
  SIZE extent;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(child, &r);
    POINT bottomRight{r.right, r.bottom};
    ScreenToClient(window, &bottomRight);
    extent.cx = std::max(extent.cx, bottomRight.x);
    extent.cy = std::max(extent.cy, bottomRight.y);
  }
  return extent;
}

}  // namespace

CDlgKeyforgeHelper::CDlgKeyforgeHelper()
    : CDialog(IDD_KEYFORGE_HELPER),
      m_nCurPage(IDD_SETTING_BASIC),
      m_pEditConfig(&CKeyConfig::GetEditConfig()) {}

CDlgKeyforgeHelper::~CDlgKeyforgeHelper() = default;

void CDlgKeyforgeHelper::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_LINK_RESTORE, m_linkRestore);
  DDX_Control(dx, IDC_SWITCH_PAGE, m_btnSwitch);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, IDC_LINK_RECOMMEND, m_linkRecommend);
  DDX_Control(dx, IDC_SCHEME_COMBO, m_cbScheme);
  DDX_Check(dx, IDC_ENABLE_CHECK, m_nEnableCheck);
}

// Neither Enter nor Escape closes the settings: only OK, Cancel and the close box do.
bool CDlgKeyforgeHelper::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == static_cast<WPARAM>(VK_RETURN) ||
                                     msg->wParam == static_cast<WPARAM>(VK_ESCAPE)))
    return true;
  return CDialog::PreTranslateMessage(msg);
}

// The pages are made before the template's controls; they fill themselves from the editing
// configuration in their own OnInitDialog.
int CDlgKeyforgeHelper::OnCreate(CREATESTRUCTW* cs) {
  if (CDialog::OnCreate(cs) == -1) return -1;
  if (!m_pageBasic.Create(IDD_SETTING_BASIC, this)) return -1;
  if (!m_pageAdvanced.Create(IDD_SETTING_ADVANCED, this)) return -1;
  return 0;
}

bool CDlgKeyforgeHelper::OnInitDialog() {
  CDialog::OnInitDialog();
  for (unsigned id : {IDS_SCHEME_1, IDS_SCHEME_2, IDS_SCHEME_3})
    m_cbScheme.AddString(LoadUiString(id));
  // One colour per link, whatever the mouse does.
  const std::u16string& profile = m_pEditConfig->m_strProfilePath;
  SetLinkColor(m_linkRestore,
               GetProfileColor(profile, u"ChangeRebackSyskeySet", kRestoreLinkColor));
  SetLinkColor(m_linkRecommend,
               GetProfileColor(profile, u"ChangeHotKey_Recommendations", kRecommendLinkColor));
  LayoutControls();
  KeepInWorkArea();
  m_pageBasic.ShowWindow(SW_SHOW);
  m_pageAdvanced.ShowWindow(SW_HIDE);
  m_nEnableCheck = m_pEditConfig->m_bEnable ? 1 : 0;
  m_cbScheme.SetCurSel(m_pEditConfig->m_nCurScheme);
  UpdateData(false);
  return true;
}

void CDlgKeyforgeHelper::LayoutControls() {
  const DialogLayout layout = LayoutForPage(m_nCurPage, GetDpiForWindow(m_hWnd));
  SetWindowPos(nullptr, 0, 0, layout.width, layout.height, SWP_NOMOVE);

  constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
  const CDialog& page = m_nCurPage == IDD_SETTING_ADVANCED
                            ? static_cast<const CDialog&>(m_pageAdvanced)
                            : static_cast<const CDialog&>(m_pageBasic);
  // At least as large as what the page holds: scaled from 96 DPI, its size may fall a pixel
  // short of its template's controls.
  const SIZE content = ChildrenExtent(page.GetSafeHwnd());
  HDWP batch = BeginDeferWindowPos(static_cast<int>(layout.controls.size()) + 1);
  batch = DeferWindowPos(batch, page.GetSafeHwnd(), nullptr, 0, 0,
                         std::max(layout.pageWidth, content.cx),
                         std::max(layout.pageHeight, content.cy), kFlags);
  for (const ControlPosition& control : layout.controls)
    batch = DeferWindowPos(batch, ::plat::GetDlgItem(m_hWnd, control.id), nullptr, control.x,
                           control.y, 0, 0, kFlags | SWP_NOSIZE);
  EndDeferWindowPos(batch);
}

// The caption always names the page that a click would bring up.
void CDlgKeyforgeHelper::OnSwitchPage() {
  const bool toAdvanced = m_nCurPage == IDD_SETTING_BASIC;
  m_nCurPage = toAdvanced ? IDD_SETTING_ADVANCED : IDD_SETTING_BASIC;
  m_btnSwitch.SetWindowTextW(LoadUiString(toAdvanced ? IDS_PAGE_BASIC : IDS_PAGE_ADVANCED));
  (toAdvanced ? static_cast<CWnd&>(m_pageBasic) : m_pageAdvanced).ShowWindow(SW_HIDE);
  (toAdvanced ? static_cast<CWnd&>(m_pageAdvanced) : m_pageBasic).ShowWindow(SW_SHOW);
  LayoutControls();
  KeepInWorkArea();
}

// On a screen too small for the whole dialog, the caption and OK and Cancel stay on it.
void CDlgKeyforgeHelper::KeepInWorkArea() {
  RECT work, window, ok, cancel;
  if (!GetWorkAreaForWindow(m_hWnd, &work)) return;
  GetWindowRect(&window);
  m_btnOK.GetWindowRect(&ok);
  m_btnCancel.GetWindowRect(&cancel);
  const RECT keep{std::min(ok.left, cancel.left) - window.left, 0,
                  std::max(ok.right, cancel.right) - window.left,
                  std::max(ok.bottom, cancel.bottom) - window.top};
  const POINT at = PlaceInWorkArea(window, keep, work);
  if (at.x != window.left || at.y != window.top) {
    // A pop-up's position is in screen coordinates, a child dialog's in its parent's.
    RECT moved{at.x, at.y, at.x + window.Width(), at.y + window.Height()};
    if (GetStyle() & WS_CHILD) GetParent()->ScreenToClient(&moved);
    SetWindowPos(nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Every control has already written its value into the editing configuration.
void CDlgKeyforgeHelper::OnOKClicked() {
  EndDialog(IDOK);
}

void CDlgKeyforgeHelper::OnCancelClicked() {
  CDialog::OnCancel();
}

LRESULT CDlgKeyforgeHelper::OnLinkClick(WPARAM id, LPARAM) {
  if (id == static_cast<WPARAM>(IDC_LINK_RESTORE)) {
    CDlgPromptReset prompt;
    if (prompt.DoModal() == IDOK) {
      m_pageBasic.RestoreDefaults();
      m_pageAdvanced.RestoreDefaults();
    }
  } else if (id == static_cast<WPARAM>(IDC_LINK_RECOMMEND)) {
    // Applying the recommended scheme also clears the advanced settings.
    if (MessageBoxW(LoadUiString(IDS_RECOMMEND_CONFIRM), LoadUiString(IDS_RECOMMEND_CAPTION),
                    MB_OKCANCEL) == IDOK) {
      m_pageBasic.ApplyRecommended();
      m_pageAdvanced.RestoreDefaults();
    }
  }
  return 0;
}

void CDlgKeyforgeHelper::OnEnableClick() {
  UpdateData(true);
  m_pEditConfig->m_bEnable = m_nEnableCheck != 0;
}

// Both pages are refilled, the hidden one too.
void CDlgKeyforgeHelper::OnSchemeChange() {
  if (!m_cbScheme.GetSafeHwnd()) return;
  const int scheme = m_cbScheme.GetCurSel();
  if (scheme < 0 || scheme >= CKeyConfig::kSchemes) return;
  m_pEditConfig->m_nCurScheme = scheme;
  m_pageBasic.RefreshControls();
  m_pageAdvanced.RefreshControls();
}

// Moved to a monitor of another DPI (a per-monitor aware host): the suggested rectangle, the
// templates' controls and fonts rescaled, then this dialog's own pixel values at the new DPI.
// Each page is rescaled within the client area the dialog has while it shows that page, so that
// rounding leaves none of its controls a pixel outside.
LRESULT CDlgKeyforgeHelper::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  const UINT dpi = LoWord(wParam);
  if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
    SetWindowPos(nullptr, suggested->left, suggested->top, suggested->Width(), suggested->Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  for (CDialog* page :
       {static_cast<CDialog*>(&m_pageBasic), static_cast<CDialog*>(&m_pageAdvanced)}) {
    const DialogLayout layout = LayoutForPage(static_cast<int>(page->m_nIDTemplate), dpi);
    page->RescaleForDpi(dpi, RECT{0, 0, layout.width - (window.Width() - client.Width()),
                                  layout.height - (window.Height() - client.Height())});
  }
  RescaleForDpi(dpi);
  m_pageAdvanced.SetChatItemHeight();
  m_linkRestore.UpdateForDpi();
  m_linkRecommend.UpdateForDpi();
  LayoutControls();
  return 0;
}
