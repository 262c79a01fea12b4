// The hyperlink's drawing on the headless window system, from the records of what it painted:
// its font, format and colours, repaints only when its look changes, and the missing fonts.
// (The link's behaviour as the user sees it runs on both backends in settings_dialog_test.)
#include <vector>

#include "link_host.h"
#include "platform/framework/headless.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

class HyperLinkDrawingTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    host.link.m_crNormal = 0x000001;
    host.link.m_crHover = 0x000002;
    host.link.m_crVisited = 0x000003;
    ASSERT_TRUE(host.Create(IDD_KEYFORGE_HELPER));
    test::Painted(link());
  }
  HWND link() { return host.link.m_hWnd; }
  test::DrawnText Drawn() {
    const std::vector<test::DrawnText> texts = test::Painted(link()).texts;
    return texts.empty() ? test::DrawnText{} : texts.back();
  }

  LinkHost host;
};

TEST_F(HyperLinkDrawingTest, DrawsItsTextWithTheUnderlinedFontAndFitsToIt) {
  const test::DrawnText drawn = Drawn();
  EXPECT_EQ(drawn.text, u"还原系统设置");
  EXPECT_EQ(drawn.face, u"宋体");
  EXPECT_EQ(drawn.height, 12);
  EXPECT_TRUE(drawn.underline);
  EXPECT_EQ(drawn.color, 0x000001u);
  EXPECT_EQ(drawn.format, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  EXPECT_TRUE(test::Painted(link()).fills.empty());  // transparent
  EXPECT_TRUE(GetWindowLongW(link(), GWL_STYLE) & SS_NOTIFY);

  // Measured with the window DC's own font: 16 pixels per Chinese character, 8 per ASCII one.
  RECT r;
  GetWindowRect(link(), &r);
  EXPECT_EQ(r.Width(), 6 * 16);
  EXPECT_EQ(r.Height(), 16);
  host.link.SetWindowTextW(u"Reset");
  GetWindowRect(link(), &r);
  EXPECT_EQ(r.Width(), 5 * 8);

  host.link.m_bUseUnderline = false;
  host.link.Invalidate();
  EXPECT_FALSE(Drawn().underline);
}

TEST_F(HyperLinkDrawingTest, AlignmentFollowsTheStaticStyle) {
  for (auto [style, format] : {std::pair<uint32_t, UINT>{SS_CENTER, DT_CENTER},
                               {SS_RIGHT, DT_RIGHT},
                               {SS_LEFT, DT_LEFT}}) {
    SetWindowLongW(link(), GWL_STYLE, (GetWindowLongW(link(), GWL_STYLE) & ~0x3L) | style);
    host.link.Invalidate();
    EXPECT_EQ(Drawn().format & (DT_CENTER | DT_RIGHT), format) << style;
  }
}

// Hover repaints once on entering and once on leaving; a click posts the message every time
// and repaints only the first time.
TEST_F(HyperLinkDrawingTest, HoverAndClicks) {
  const int painted = test::Painted(link()).paintCount;
  test::MoveMouseTo(link());
  EXPECT_EQ(test::CurrentCursor(), IDC_HAND);
  EXPECT_TRUE(host.link.m_bHover);
  EXPECT_EQ(Drawn().color, 0x000002u);
  test::MoveMouseTo(link());
  EXPECT_FALSE(test::NeedsPaint(link()));
  EXPECT_EQ(test::Painted(link()).paintCount, painted + 1);
  test::MoveMouseTo(nullptr);
  EXPECT_FALSE(host.link.m_bHover);
  EXPECT_EQ(Drawn().color, 0x000001u);

  test::Click(link());
  test::PumpMessages();
  EXPECT_TRUE(host.link.m_bVisited);
  test::MoveMouseTo(nullptr);
  EXPECT_EQ(Drawn().color, 0x000003u);
  test::MoveMouseTo(link());
  test::Painted(link());
  test::Click(link());
  EXPECT_FALSE(test::NeedsPaint(link()));
  test::PumpMessages();
  EXPECT_EQ(host.clicks, (std::vector<int>{IDC_LINK_RESTORE, IDC_LINK_RESTORE}));
}

// Without its underlined font the link draws no text; without the plain one it draws in the
// DC's own font.
TEST_F(HyperLinkDrawingTest, MissingFonts) {
  host.link.m_fontUnderline.DeleteObject();
  host.link.Invalidate();
  EXPECT_TRUE(test::Painted(link()).texts.empty());
  host.link.m_bUseUnderline = false;
  host.link.m_fontNormal.DeleteObject();
  host.link.Invalidate();
  EXPECT_EQ(Drawn().text, u"还原系统设置");
  EXPECT_EQ(Drawn().face, u"");
}

}  // namespace
