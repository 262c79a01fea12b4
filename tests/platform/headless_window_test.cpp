// The headless window framework's own contract, which real windows keep in their own way: what
// a window painted and the fixed text metrics. (The framework's contract that holds on both
// backends is in window_test.cpp.)
#include <gtest/gtest.h>

#include "platform/framework/afx.h"
#include "platform/framework/headless.h"
#include "ui/ui_fixture.h"

namespace {

using namespace plat;

using HeadlessWindowTest = uitest::UiTest;

// A painted label that tracks the mouse, as a link does.
class HoverLabel : public CStatic {
 public:
  void OnPaint() {
    CPaintDC dc(this);
    RECT r;
    GetClientRect(&r);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(hover ? RGB(255, 0, 0) : RGB(0, 0, 255));
    HFONT old = dc.SelectObject(&font);
    dc.DrawTextW(GetWindowTextW(), &r, DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(old);
  }
  void OnMouseMove(UINT, POINT) {
    if (hover) return;
    hover = true;
    Invalidate();
    TRACKMOUSEEVENT track;
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&track);
  }
  LRESULT OnMouseLeave(WPARAM, LPARAM) {
    hover = false;
    Invalidate();
    return 0;
  }
  bool OnSetCursor(CWnd*, UINT, UINT) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
  }
  CFont font;
  bool hover = false;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(HoverLabel, CStatic)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_MOUSELEAVE, &HoverLabel::OnMouseLeave)
END_MESSAGE_MAP()

TEST_F(HeadlessWindowTest, PaintingAndMouseTrackingAreRecorded) {
  CDialog dlg(IDD_KEYFORGE_HELPER);
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  HoverLabel label;
  ASSERT_TRUE(
      label.font.CreateFontW(12, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, FF_SWISS, u"宋体"));
  ASSERT_TRUE(label.SubclassDlgItem(IDC_LINK_RESTORE, &dlg));
  int painted = test::Painted(label.m_hWnd).paintCount;

  test::MoveMouseTo(label.m_hWnd);
  test::MoveMouseTo(label.m_hWnd);
  EXPECT_EQ(test::CurrentCursor(), IDC_HAND);
  test::PaintRecord record = test::Painted(label.m_hWnd);
  EXPECT_EQ(record.paintCount, painted + 1);  // two moves, one repaint
  ASSERT_EQ(record.texts.size(), 1u);
  EXPECT_EQ(record.texts[0].text, u"还原系统设置");
  EXPECT_EQ(record.texts[0].color, RGB(255, 0, 0));
  EXPECT_EQ(record.texts[0].face, u"宋体");
  EXPECT_TRUE(record.texts[0].underline);

  test::MoveMouseTo(nullptr);
  record = test::Painted(label.m_hWnd);
  EXPECT_EQ(record.paintCount, painted + 2);
  EXPECT_EQ(record.texts[0].color, RGB(0, 0, 255));
  // The arrow over a window whose parent doesn't choose one.
  test::MoveMouseTo(GetDlgItem(dlg.m_hWnd, IDOK));
  EXPECT_EQ(test::CurrentCursor(), IDC_ARROW);
}

TEST_F(HeadlessWindowTest, TextIsMeasuredWithTheFixedMetrics) {
  CDialog dlg(IDD_KEYFORGE_HELPER);
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  CClientDC dc(&dlg);
  SIZE size;
  ASSERT_TRUE(dc.GetTextExtentPoint32W(u"ab喊话", &size));
  EXPECT_EQ(size.cx, 8 + 8 + 16 + 16);  // the system font, 16 pixels
  EXPECT_EQ(size.cy, 16);
  CFont font;
  ASSERT_TRUE(font.CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"宋体"));
  dc.SelectObject(&font);
  ASSERT_TRUE(dc.GetTextExtentPoint32W(u"ab喊", &size));
  EXPECT_EQ(size.cx, 6 + 6 + 12);
}

}  // namespace
