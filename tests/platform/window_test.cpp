// The headless window framework: dialogs built from the resource library's templates, message
// maps, the PreTranslateMessage chain, the modal loop driven by scripts, message boxes, data
// exchange and the standard controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/headless.h"
#include "platform/module.h"
#include "platform/resource.h"
#include "platform/test_paths.h"
#include "resource.h"

namespace {

using namespace plat;

ModuleHandle ResourceLibrary() {
  static ModuleHandle module =
      LoadLibraryW(testpaths::BuildPath("lang/KeyforgeHelperRC.dll").c_str());
  return module;
}

// Every test starts with no windows and the resource library as the resource source.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ResourceLibrary(), nullptr) << "resource library not built";
    saved_ = GetCurrentResourceHandle();
    SetCurrentResourceHandle(ResourceLibrary());
    test::Reset();
  }
  void TearDown() override {
    test::Reset();
    SetCurrentResourceHandle(saved_);
  }

 private:
  ModuleHandle saved_ = nullptr;
};

// A page on IDD_SETTING_BASIC that records what reaches its PreTranslateMessage and can consume
// key-downs of one key.
class RecordingPage : public CDialog {
 public:
  RecordingPage() : CDialog(IDD_SETTING_BASIC) {}
  bool PreTranslateMessage(MSG* msg) override {
    seen.push_back(msg->message);
    if (msg->message == WM_KEYDOWN && static_cast<int>(msg->wParam) == consumeKey) return true;
    return CDialog::PreTranslateMessage(msg);
  }
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
  std::vector<UINT> seen;
  int consumeKey = 0;
  int oks = 0;
  int cancels = 0;
};

// The main settings template (134) with a basic page made in WM_CREATE, recording the order of
// creation and the notifications it gets.
class MainDialog : public CDialog {
 public:
  MainDialog() : CDialog(IDD_KEYFORGE_HELPER) {}

  int OnCreate(CREATESTRUCTW* cs) {
    events.push_back(GetDlgItem(IDOK) ? "create: controls exist" : "create: no controls yet");
    if (CDialog::OnCreate(cs) == -1 || failCreate) return -1;
    return page.Create(IDD_SETTING_BASIC, this) ? 0 : -1;
  }
  bool OnInitDialog() override {
    events.push_back(GetDlgItem(IDOK) && page.m_hWnd ? "init: controls and page exist" : "init");
    CDialog::OnInitDialog();
    for (const char16_t* name : {u"一", u"二", u"三"}) scheme.AddString(name);
    scheme.SetCurSel(0);
    return true;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_SCHEME_COMBO, scheme);
    DDX_Check(dx, IDC_ENABLE_CHECK, enable);
  }
  void OnSwitch() { events.push_back("switch"); }
  void OnEnable() {
    UpdateData(true);
    events.push_back(enable ? "enable 1" : "enable 0");
  }
  void OnScheme() { events.push_back("scheme " + std::to_string(scheme.GetCurSel())); }
  LRESULT OnUser(WPARAM wParam, LPARAM) {
    events.push_back("user " + std::to_string(wParam));
    return 7;
  }
  bool PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) events.push_back("main pretranslate");
    return CDialog::PreTranslateMessage(msg);
  }

  RecordingPage page;
  CComboBox scheme;
  int enable = 0;
  bool failCreate = false;
  std::vector<std::string> events;

  DECLARE_MESSAGE_MAP()
};

UINT g_umTest = RegisterWindowMessageW(u"UM_WINDOW_TEST");

BEGIN_MESSAGE_MAP(MainDialog, CDialog)
ON_WM_CREATE()
ON_BN_CLICKED(IDC_SWITCH_PAGE, &MainDialog::OnSwitch)
ON_BN_CLICKED(IDC_ENABLE_CHECK, &MainDialog::OnEnable)
ON_CBN_SELCHANGE(IDC_SCHEME_COMBO, &MainDialog::OnScheme)
ON_MESSAGE(WM_USER + 101, &MainDialog::OnUser)
ON_REGISTERED_MESSAGE(g_umTest, &MainDialog::OnUser)
END_MESSAGE_MAP()

HWND Item(const CWnd& parent, int id) {
  return GetDlgItem(parent.m_hWnd, id);
}

TEST_F(WindowTest, DialogIsBuiltFromItsTemplate) {
  MainDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  DialogTemplate t;
  ASSERT_TRUE(LoadDialogTemplate(ResourceLibrary(), IDD_KEYFORGE_HELPER, t));
  EXPECT_EQ(dlg.GetWindowTextW(), u"Vela平台魔兽改键设置");

  // The page made in WM_CREATE comes first, then the template's controls in order.
  std::vector<HWND> children = test::Children(dlg.m_hWnd);
  ASSERT_EQ(children.size(), t.items.size() + 1);
  EXPECT_EQ(children[0], dlg.page.m_hWnd);
  for (size_t i = 0; i < t.items.size(); ++i) {
    const DialogItem& item = t.items[i];
    SCOPED_TRACE(item.id);
    HWND control = children[i + 1];
    EXPECT_EQ(test::ClassName(control), item.className);
    EXPECT_EQ(GetDlgCtrlID(control), item.id);
    if (item.className != u"ComboBox") {
      EXPECT_EQ(GetWindowTextW(control), item.text);
    }
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongW(control, GWL_STYLE)) & ~WS_VISIBLE,
              (item.style | WS_CHILD) & ~WS_VISIBLE);
    // Dialog units to pixels with base units 6 x 13.
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(dlg.m_hWnd, &topLeft);
    EXPECT_EQ(topLeft.x, (item.x * 6 + 2) / 4);
    EXPECT_EQ(topLeft.y, (item.y * 13 + 4) / 8);
    EXPECT_EQ(r.Width(), (item.cx * 6 + 2) / 4);
    EXPECT_EQ(r.Height(), (item.cy * 13 + 4) / 8);
  }
  // The client area is the template's size; the caption and frame come around it.
  RECT client;
  RECT window;
  dlg.GetClientRect(&client);
  dlg.GetWindowRect(&window);
  EXPECT_EQ(client.right, (t.cx * 6 + 2) / 4);
  EXPECT_EQ(client.bottom, (t.cy * 13 + 4) / 8);
  EXPECT_EQ(window.Width(), client.right + 6);
  EXPECT_EQ(window.Height(), client.bottom + 26);

  EXPECT_EQ(dlg.events,
            (std::vector<std::string>{"create: no controls yet", "init: controls and page exist"}));
  // The page is a hidden child; the dialog itself shows only when asked to.
  EXPECT_EQ(GetParent(dlg.page.m_hWnd), dlg.m_hWnd);
  EXPECT_FALSE(dlg.page.IsWindowVisible());
  EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(WindowTest, FailedCreationLeavesNoWindow) {
  MainDialog dlg;
  dlg.failCreate = true;
  EXPECT_FALSE(dlg.Create(IDD_KEYFORGE_HELPER));
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(test::TopLevelWindows().empty());

  CDialog missing(4242);
  EXPECT_EQ(missing.DoModal(), -1);
  MainDialog failing;
  failing.failCreate = true;
  test::PushModalScript([](CDialog&) { ADD_FAILURE() << "a failed dialog ran its script"; });
  EXPECT_EQ(failing.DoModal(), -1);
}

TEST_F(WindowTest, MessagesReachTheirHandlers) {
  MainDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  test::Click(Item(dlg, IDC_SWITCH_PAGE));
  test::Click(Item(dlg, IDC_ENABLE_CHECK));
  test::Click(Item(dlg, IDC_ENABLE_CHECK));
  test::SelectComboItem(dlg.scheme.m_hWnd, 2);
  EXPECT_EQ(dlg.SendMessageW(WM_USER + 101, 5), 7);
  dlg.PostMessageW(g_umTest, 6);
  test::PumpMessages();
  EXPECT_EQ(dlg.events, (std::vector<std::string>{
                            "create: no controls yet", "init: controls and page exist", "switch",
                            "enable 1", "enable 0", "scheme 2", "user 5", "user 6"}));
  EXPECT_EQ(dlg.scheme.GetWindowTextW(), u"三");
}

// A static that handles its own click (reflection) and counts what reaches its parent.
class ClickableStatic : public CStatic {
 public:
  void PreSubclassWindow() override { ModifyStyle(0, SS_NOTIFY); }
  void OnClicked() { ++clicks; }
  int clicks = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClickableStatic, CStatic)
ON_CONTROL_REFLECT(STN_CLICKED, &ClickableStatic::OnClicked)
END_MESSAGE_MAP()

class LinkParent : public CDialog {
 public:
  LinkParent() : CDialog(IDD_KEYFORGE_HELPER) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_LINK_RESTORE, link); }
  void OnParentSaw() { ++parentSaw; }
  ClickableStatic link;
  int parentSaw = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(LinkParent, CDialog)
ON_CONTROL(STN_CLICKED, IDC_LINK_RESTORE, &LinkParent::OnParentSaw)
ON_CONTROL(STN_CLICKED, IDC_LINK_RECOMMEND, &LinkParent::OnParentSaw)
END_MESSAGE_MAP()

TEST_F(WindowTest, ControlNotificationIsReflectedToItsOwnObjectFirst) {
  LinkParent dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  EXPECT_EQ(CWnd::FromHandlePermanent(Item(dlg, IDC_LINK_RESTORE)), &dlg.link);
  test::Click(dlg.link.m_hWnd);
  test::Click(dlg.link.m_hWnd);
  EXPECT_EQ(dlg.link.clicks, 2);
  EXPECT_EQ(dlg.parentSaw, 0);
  // A static without SS_NOTIFY and without an object reports nothing.
  test::Click(Item(dlg, IDC_LINK_RECOMMEND));
  EXPECT_EQ(dlg.parentSaw, 0);
  // A plain wrapper is not the attached object, and is the same each time.
  CWnd* wrapper = CWnd::FromHandle(Item(dlg, IDOK));
  EXPECT_EQ(CWnd::FromHandlePermanent(Item(dlg, IDOK)), nullptr);
  EXPECT_EQ(wrapper, dlg.GetDlgItem(IDOK));
}

TEST_F(WindowTest, KeysPassFromTheFocusWindowUpThroughEveryDialog) {
  MainDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  HWND box = Item(dlg.page, IDC_HERO_SKILL_1);

  // A key the page consumes never reaches the main dialog nor the box.
  dlg.page.consumeKey = 'Q';
  test::PressKeyIn(box, 'Q');
  EXPECT_EQ(dlg.page.seen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  EXPECT_TRUE(GetWindowTextW(box).empty());

  // One the page passes on goes through its dialog manager: Enter and Escape go to the
  // page's OnOK / OnCancel and stop there; other keys reach the box.
  dlg.page.seen.clear();
  test::PressKey(VK_RETURN);
  test::PressKey(VK_ESCAPE);
  EXPECT_EQ(dlg.page.oks, 1);
  EXPECT_EQ(dlg.page.cancels, 1);
  test::PressKey('W');
  EXPECT_EQ(GetWindowTextW(box), u"w");
  EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "main pretranslate"), 1);
}

TEST_F(WindowTest, EnterAndEscapeEndAPlainModalDialog) {
  struct Row {
    std::function<void(CDialog&)> script;
    intptr_t result;
  } rows[] = {
      {[](CDialog&) { test::PressKey(VK_RETURN); }, IDOK},  // the default button
      {[](CDialog&) { test::PressKey(VK_ESCAPE); }, IDCANCEL},
      {[](CDialog& d) { test::Click(GetDlgItem(d.m_hWnd, IDCANCEL)); }, IDCANCEL},
      {[](CDialog& d) { test::CloseBox(d.m_hWnd); }, IDCANCEL},
      {[](CDialog& d) { d.EndDialog(42); }, 42},
      {[](CDialog&) {}, IDCANCEL},  // left open: closed like the close box
  };
  for (const Row& row : rows) {
    CDialog prompt(IDD_PROMPT_RESET);
    test::PushModalScript(row.script);
    EXPECT_EQ(prompt.DoModal(), row.result);
    EXPECT_EQ(prompt.m_hWnd, nullptr);
  }
  CDialog unscripted(IDD_PROMPT_RESET);
  EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
  EXPECT_TRUE(test::TopLevelWindows().empty());
}

TEST_F(WindowTest, NestedModalDialogIsOwnedByTheRunningOne) {
  MainDialog outer;
  intptr_t innerResult = 0;
  HWND outerWindow = nullptr;
  test::PushModalScript([&](CDialog& d) {
    outerWindow = d.m_hWnd;
    CDialog inner(IDD_PROMPT_RESET);
    innerResult = inner.DoModal();
    EXPECT_TRUE(IsWindowEnabled(d.m_hWnd));
    test::Click(GetDlgItem(d.m_hWnd, IDOK));
  });
  test::PushModalScript([&](CDialog& d) {
    EXPECT_EQ(GetParent(d.m_hWnd), outerWindow);
    EXPECT_FALSE(IsWindowEnabled(outerWindow));  // the owner waits
    EXPECT_TRUE(d.IsWindowVisible());
    test::Click(GetDlgItem(d.m_hWnd, IDOK));
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_EQ(test::PendingModalScripts(), 0u);
}

TEST_F(WindowTest, MessageBoxesAreAnsweredAndRecorded) {
  MainDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  dlg.ShowWindow(SW_SHOW);
  test::PushMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(dlg.MessageBoxW(u"问题", u"标题", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(dlg.MessageBoxW(u"再问", u"标题", MB_OKCANCEL), IDCANCEL);  // queue empty
  EXPECT_EQ(AfxMessageBox(u"提示"), IDOK);
  AfxSetAppName(u"App");
  EXPECT_EQ(AfxMessageBox(u"提示2", MB_OK), IDOK);
  AfxSetAppName(u"KeyforgeHelper");

  std::vector<test::MessageBoxRecord> boxes = test::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, u"问题");
  EXPECT_EQ(boxes[0].caption, u"标题");
  EXPECT_EQ(boxes[0].type, MB_OKCANCEL);
  EXPECT_EQ(boxes[0].owner, dlg.m_hWnd);
  EXPECT_EQ(boxes[2].caption, u"KeyforgeHelper");
  EXPECT_EQ(boxes[2].owner, dlg.m_hWnd);  // AfxMessageBox: the active window
  EXPECT_EQ(boxes[3].caption, u"App");
  EXPECT_TRUE(test::TakeMessageBoxes().empty());
}

// The advanced page's check boxes and radio group through data exchange.
class ExchangePage : public CDialog {
 public:
  ExchangePage() : CDialog(IDD_SETTING_ADVANCED) {}
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, IDC_NUM_COMBO_1, check);
    DDX_Radio(dx, IDC_CHAT_KEYS_DIGIT, radio);
    DDX_Control(dx, IDC_CHAT_LIST, list);
  }
  int check = 1;
  int radio = 1;
  CListBox list;
};

TEST_F(WindowTest, DataExchangeMovesValuesBothWays) {
  ExchangePage page;
  ASSERT_TRUE(page.Create(IDD_SETTING_ADVANCED));
  EXPECT_EQ(SendMessageW(Item(page, IDC_NUM_COMBO_1), BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(SendMessageW(Item(page, IDC_CHAT_KEYS_FN), BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(SendMessageW(Item(page, IDC_CHAT_KEYS_DIGIT), BM_GETCHECK), BST_UNCHECKED);

  // A click on the other radio button of the group moves the check.
  test::Click(Item(page, IDC_CHAT_KEYS_DIGIT));
  test::Click(Item(page, IDC_NUM_COMBO_1));
  ASSERT_TRUE(page.UpdateData(true));
  EXPECT_EQ(page.radio, 0);
  EXPECT_EQ(page.check, 0);
  EXPECT_EQ(SendMessageW(Item(page, IDC_CHAT_KEYS_FN), BM_GETCHECK), BST_UNCHECKED);

  // A missing control fails the exchange.
  class Broken : public CDialog {
   public:
    Broken() : CDialog(IDD_PROMPT_RESET) {}
    void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, 9999, value); }
    int value = 0;
  } broken;
  ASSERT_TRUE(broken.Create(IDD_PROMPT_RESET));
  EXPECT_FALSE(broken.UpdateData(true));
}

TEST_F(WindowTest, ListBoxAndComboBoxKeepTheirItems) {
  ExchangePage page;
  ASSERT_TRUE(page.Create(IDD_SETTING_ADVANCED));
  CListBox& list = page.list;  // LBS_SORT
  EXPECT_EQ(list.AddString(u"b"), 0);
  EXPECT_EQ(list.AddString(u"a"), 0);
  EXPECT_EQ(list.AddString(u"C"), 2);
  EXPECT_EQ(list.InsertString(1, u"zz"), 1);  // inserting never sorts
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetText(1), u"zz");
  EXPECT_EQ(list.SetCurSel(3), 3);
  EXPECT_EQ(list.DeleteString(1), 3);
  EXPECT_EQ(list.GetCurSel(), 2);  // the selection follows its item
  EXPECT_EQ(list.GetText(2), u"C");
  EXPECT_EQ(list.DeleteString(7), LB_ERR);
  EXPECT_EQ(list.GetText(7), u"");
  EXPECT_EQ(list.SetItemHeight(0, 18), 0);
  RECT r;
  ASSERT_EQ(list.GetItemRect(2, &r), 0);
  RECT client;
  list.GetClientRect(&client);
  EXPECT_EQ(r.top, 36);
  EXPECT_EQ(r.bottom, 54);
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(list.SetCurSel(9), LB_ERR);
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
}

// A list box parent that counts notifications.
class ListParent : public ExchangePage {
 public:
  void OnDblClk() { dblclkSelection.push_back(list.GetCurSel()); }
  std::vector<int> dblclkSelection;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ListParent, ExchangePage)
ON_LBN_DBLCLK(IDC_CHAT_LIST, &ListParent::OnDblClk)
END_MESSAGE_MAP()

TEST_F(WindowTest, DoubleClickNotifiesWithTheSelection) {
  ListParent page;
  ASSERT_TRUE(page.Create(IDD_SETTING_ADVANCED));
  page.list.AddString(u"1");
  page.list.AddString(u"2");
  test::DoubleClickListItem(page.list.m_hWnd, 1);
  test::DoubleClickListItem(page.list.m_hWnd, -1);
  EXPECT_EQ(page.dblclkSelection, (std::vector<int>{1, LB_ERR}));
  EXPECT_EQ(GetFocus(), page.list.m_hWnd);
}

// An edit made at run time inside a list box, as an in-place editor is.
class EditHost : public ExchangePage {
 public:
  void OnChange() { changes.push_back(editor.GetWindowTextW()); }
  void OnKillFocus() { ++killFocus; }
  CEdit editor;
  std::vector<std::u16string> changes;
  int killFocus = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(EditHost, ExchangePage)
ON_EN_CHANGE(101, &EditHost::OnChange)
ON_EN_KILLFOCUS(101, &EditHost::OnKillFocus)
END_MESSAGE_MAP()

TEST_F(WindowTest, EditTakesTypedTextUpToItsLimit) {
  EditHost page;
  ASSERT_TRUE(page.Create(IDD_SETTING_ADVANCED));
  ASSERT_TRUE(
      page.editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 50, 20}, &page, 101));
  page.editor.SetLimitText(5);
  page.editor.SetFocus();
  test::TypeText(u"abcdefg");
  EXPECT_EQ(page.editor.GetWindowTextW(), u"abcde");
  EXPECT_EQ(page.changes.size(), 5u);

  // Typing over a selection replaces it; a paste is cut to the room left.
  page.editor.SetSel(1, 3);
  test::TypeText(u"X");
  EXPECT_EQ(page.editor.GetWindowTextW(), u"aXde");
  page.editor.SetSel(0, -1);
  int start = -1;
  int end = -1;
  page.editor.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 4);
  page.editor.SetSel(4, 4);
  page.editor.ReplaceSel(u"123");
  EXPECT_EQ(page.editor.GetWindowTextW(), u"aXde1");
  test::PressKey(VK_BACK);
  EXPECT_EQ(page.editor.GetWindowTextW(), u"aXde");

  // Setting the text notifies too; hiding the focused editor takes its focus away.
  page.changes.clear();
  page.editor.SetWindowTextW(u"新");
  EXPECT_EQ(page.changes, (std::vector<std::u16string>{u"新"}));
  page.editor.ShowWindow(SW_HIDE);
  EXPECT_EQ(page.killFocus, 1);
  EXPECT_EQ(GetFocus(), page.m_hWnd);
}

TEST_F(WindowTest, PositionsAreSetAloneOrInABatch) {
  MainDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  dlg.SetWindowPos(nullptr, 0, 0, 749, 498, SWP_NOMOVE | SWP_NOZORDER);
  RECT before;
  dlg.GetWindowRect(&before);
  EXPECT_EQ(before.Width(), 749);
  EXPECT_EQ(before.Height(), 498);

  HWND ok = Item(dlg, IDOK);
  RECT okBefore;
  GetWindowRect(ok, &okBefore);
  HDWP batch = BeginDeferWindowPos(2);
  batch = DeferWindowPos(batch, dlg.page.m_hWnd, nullptr, 0, 0, 743, 378,
                         SWP_NOZORDER | SWP_NOACTIVATE);
  batch = DeferWindowPos(batch, ok, nullptr, 570, 418, 0, 0,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(EndDeferWindowPos(batch));

  RECT page;
  RECT okAfter;
  dlg.page.GetWindowRect(&page);
  GetWindowRect(ok, &okAfter);
  POINT okAt{okAfter.left, okAfter.top};
  ScreenToClient(dlg.m_hWnd, &okAt);
  EXPECT_EQ(page.Width(), 743);
  EXPECT_EQ(page.Height(), 378);
  EXPECT_EQ(okAt.x, 570);
  EXPECT_EQ(okAt.y, 418);
  EXPECT_EQ(okAfter.Width(), okBefore.Width());  // SWP_NOSIZE keeps the size

  // A batch with a dead window fails as a whole.
  HDWP broken = BeginDeferWindowPos(1);
  EXPECT_EQ(DeferWindowPos(broken, nullptr, nullptr, 1, 1, 1, 1, 0), nullptr);
  EXPECT_FALSE(EndDeferWindowPos(nullptr));
}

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

TEST_F(WindowTest, PaintingAndMouseTrackingAreRecorded) {
  MainDialog dlg;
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
  test::MoveMouseTo(Item(dlg, IDOK));
  EXPECT_EQ(test::CurrentCursor(), IDC_ARROW);
}

TEST_F(WindowTest, TextIsMeasuredWithTheFixedMetrics) {
  MainDialog dlg;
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

TEST_F(WindowTest, InputMethodCanBeDetached) {
  ExchangePage page;
  ASSERT_TRUE(page.Create(IDD_SETTING_ADVANCED));
  HWND box = Item(page, IDC_TOGGLE_ENABLE);
  HIMC context = ImmGetContext(box);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(ImmAssociateContext(box, nullptr), context);
  EXPECT_TRUE(ImmReleaseContext(box, context));
  EXPECT_EQ(ImmGetContext(box), nullptr);
}

TEST_F(WindowTest, DestroyingADialogLetsGoOfItsObjects) {
  auto dlg = std::make_unique<MainDialog>();
  ASSERT_TRUE(dlg->Create(IDD_KEYFORGE_HELPER));
  HWND main = dlg->m_hWnd;
  HWND combo = dlg->scheme.m_hWnd;
  EXPECT_TRUE(dlg->DestroyWindow());
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(combo));
  EXPECT_EQ(dlg->page.m_hWnd, nullptr);
  EXPECT_EQ(dlg->scheme.m_hWnd, nullptr);
  dlg.reset();
  EXPECT_TRUE(test::TopLevelWindows().empty());
}

}  // namespace
