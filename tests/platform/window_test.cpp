// The window framework's contract, on both window backends (support/ui_driver.h): dialogs built
// from the resource library's templates, message maps, the PreTranslateMessage chain, the modal
// loop, message boxes, data exchange and the standard controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/afx.h"
#include "platform/module.h"
#include "platform/resource.h"
#include "platform/test_paths.h"
#include "resource.h"
#include "support/ui_driver.h"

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
    ui::Reset();
  }
  void TearDown() override {
    ui::Reset();
    SetCurrentResourceHandle(saved_);
  }

  // Shows a page as the settings window does: a child of a dialog (the frame, whose own
  // controls are hidden), on screen. Only the headless side could make a child template a
  // top-level window of its own.
  void OpenPage(CDialog& page) {
    ASSERT_TRUE(frame_.Create(IDD_KEYFORGE_HELPER));
    for (HWND control : ui::Children(frame_.m_hWnd)) ShowWindow(control, SW_HIDE);
    frame_.SetWindowPos(nullptr, 0, 0, 760, 520, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(page.Create(page.m_nIDTemplate, &frame_));
    page.ShowWindow(SW_SHOW);
    ui::Show(frame_.m_hWnd);
  }

  CDialog frame_{IDD_KEYFORGE_HELPER};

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
  EXPECT_EQ(ui::Text(dlg.m_hWnd), u"Vela平台魔兽改键设置");

  // The page made in WM_CREATE comes first, then the template's controls in order.
  std::vector<HWND> children = ui::Children(dlg.m_hWnd);
  ASSERT_EQ(children.size(), t.items.size() + 1);
  EXPECT_EQ(children[0], dlg.page.m_hWnd);
  for (size_t i = 0; i < t.items.size(); ++i) {
    const DialogItem& item = t.items[i];
    SCOPED_TRACE(item.id);
    HWND control = children[i + 1];
    EXPECT_EQ(ui::ClassName(control), item.className);
    EXPECT_EQ(GetDlgCtrlID(control), item.id);
    if (item.className != u"ComboBox") {
      EXPECT_EQ(ui::Text(control), item.text);
    }
    // A combo box gives its scroll bar and border to its drop-down list, and is as tall as its
    // selection field: the template's height is the list's.
    const bool combo = item.className == u"ComboBox";
    const uint32_t listStyles = combo ? WS_VSCROLL | WS_HSCROLL | WS_BORDER : 0;
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongW(control, GWL_STYLE)) & ~WS_VISIBLE,
              (item.style | WS_CHILD) & ~WS_VISIBLE & ~listStyles);
    // Position and size each in dialog units of the dialog's font.
    const RECT at = ui::DialogUnitsToPixels(dlg.m_hWnd, RECT{item.x, item.y, 0, 0});
    const RECT size = ui::DialogUnitsToPixels(dlg.m_hWnd, RECT{0, 0, item.cx, item.cy});
    const RECT r = ui::RectIn(dlg.m_hWnd, control);
    EXPECT_EQ(r.left, at.left);
    EXPECT_EQ(r.top, at.top);
    EXPECT_EQ(r.Width(), size.right);
    if (combo) {
      EXPECT_GT(r.Height(), 0);
      EXPECT_LT(r.Height(), size.bottom);
    } else {
      EXPECT_EQ(r.Height(), size.bottom);
    }
  }
  // The client area is the template's size; the caption and frame come around it.
  RECT client;
  RECT window;
  dlg.GetClientRect(&client);
  dlg.GetWindowRect(&window);
  const RECT units = ui::DialogUnitsToPixels(dlg.m_hWnd, RECT{0, 0, t.cx, t.cy});
  EXPECT_EQ(client.right, units.right);
  EXPECT_EQ(client.bottom, units.bottom);
  EXPECT_EQ(window.Width(), client.right + 6);
  EXPECT_EQ(window.Height(), client.bottom + 25);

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
  EXPECT_TRUE(ui::TopLevelWindows().empty());

  CDialog missing(4242);
  EXPECT_EQ(missing.DoModal(), -1);
  MainDialog failing;
  failing.failCreate = true;
  ui::PushModalScript([](CDialog&) { ADD_FAILURE() << "a failed dialog ran its script"; });
  EXPECT_EQ(failing.DoModal(), -1);
}

TEST_F(WindowTest, MessagesReachTheirHandlers) {
  MainDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  ui::Show(dlg.m_hWnd);
  ui::Click(Item(dlg, IDC_SWITCH_PAGE));
  ui::Click(Item(dlg, IDC_ENABLE_CHECK));
  ui::Click(Item(dlg, IDC_ENABLE_CHECK));
  ui::SelectComboItem(dlg.scheme.m_hWnd, 2);
  EXPECT_EQ(dlg.SendMessageW(WM_USER + 101, 5), 7);
  dlg.PostMessageW(g_umTest, 6);
  ui::PumpMessages();
  EXPECT_EQ(dlg.events, (std::vector<std::string>{
                            "create: no controls yet", "init: controls and page exist", "switch",
                            "enable 1", "enable 0", "scheme 2", "user 5", "user 6"}));
  EXPECT_EQ(ui::Text(dlg.scheme.m_hWnd), u"三");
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
  ui::Show(dlg.m_hWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(Item(dlg, IDC_LINK_RESTORE)), &dlg.link);
  ui::Click(dlg.link.m_hWnd);
  ui::Click(dlg.link.m_hWnd);
  EXPECT_EQ(dlg.link.clicks, 2);
  EXPECT_EQ(dlg.parentSaw, 0);
  // A static without SS_NOTIFY and without an object reports nothing.
  ui::Click(Item(dlg, IDC_LINK_RECOMMEND));
  EXPECT_EQ(dlg.parentSaw, 0);
  // A plain wrapper is not the attached object, and is the same each time.
  CWnd* wrapper = CWnd::FromHandle(Item(dlg, IDOK));
  EXPECT_EQ(CWnd::FromHandlePermanent(Item(dlg, IDOK)), nullptr);
  EXPECT_EQ(wrapper, dlg.GetDlgItem(IDOK));
}

TEST_F(WindowTest, KeysPassFromTheFocusWindowUpThroughEveryDialog) {
  MainDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  ui::Show(dlg.m_hWnd);
  HWND box = Item(dlg.page, IDC_HERO_SKILL_1);

  // A key the page consumes never reaches the main dialog nor the box.
  dlg.page.consumeKey = 'Q';
  ui::PressKeyIn(box, 'Q');
  EXPECT_EQ(dlg.page.seen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  EXPECT_TRUE(ui::Text(box).empty());

  // One the page passes on goes to its dialog manager and stops there: Enter and Escape go to
  // the page's OnOK / OnCancel, other keys reach the box; the main dialog sees none of them.
  dlg.page.seen.clear();
  ui::PressKey(VK_RETURN);
  ui::PressKey(VK_ESCAPE);
  EXPECT_EQ(dlg.page.oks, 1);
  EXPECT_EQ(dlg.page.cancels, 1);
  ui::PressKey('W');
  EXPECT_EQ(ui::Text(box), u"w");
  EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "main pretranslate"), 0);
}

TEST_F(WindowTest, EnterAndEscapeEndAPlainModalDialog) {
  struct Row {
    std::function<void(CDialog&)> script;
    intptr_t result;
  } rows[] = {
      {[](CDialog&) { ui::PressKey(VK_RETURN); }, IDOK},  // the default button
      {[](CDialog&) { ui::PressKey(VK_ESCAPE); }, IDCANCEL},
      {[](CDialog& d) { ui::Click(GetDlgItem(d.m_hWnd, IDCANCEL)); }, IDCANCEL},
      {[](CDialog& d) { ui::CloseBox(d.m_hWnd); }, IDCANCEL},
      {[](CDialog& d) { d.EndDialog(42); }, 42},
      {[](CDialog&) {}, IDCANCEL},  // left open: closed like the close box
  };
  for (const Row& row : rows) {
    CDialog prompt(IDD_PROMPT_RESET);
    ui::PushModalScript(row.script);
    EXPECT_EQ(prompt.DoModal(), row.result);
    EXPECT_EQ(prompt.m_hWnd, nullptr);
  }
  CDialog unscripted(IDD_PROMPT_RESET);
  EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
  EXPECT_TRUE(ui::TopLevelWindows().empty());
}

TEST_F(WindowTest, NestedModalDialogIsOwnedByTheRunningOne) {
  MainDialog outer;
  intptr_t innerResult = 0;
  HWND outerWindow = nullptr;
  ui::PushModalScript([&](CDialog& d) {
    outerWindow = d.m_hWnd;
    CDialog inner(IDD_PROMPT_RESET);
    innerResult = inner.DoModal();
    EXPECT_TRUE(IsWindowEnabled(d.m_hWnd));
    ui::Click(GetDlgItem(d.m_hWnd, IDOK));
  });
  ui::PushModalScript([&](CDialog& d) {
    EXPECT_EQ(GetParent(d.m_hWnd), outerWindow);
    EXPECT_FALSE(IsWindowEnabled(outerWindow));  // the owner waits
    EXPECT_TRUE(d.IsWindowVisible());
    ui::Click(GetDlgItem(d.m_hWnd, IDOK));
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_EQ(ui::PendingModalScripts(), 0u);
}

TEST_F(WindowTest, MessageBoxesAreAnsweredAndRecorded) {
  MainDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYFORGE_HELPER));
  ui::Show(dlg.m_hWnd);
  ui::PushMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(dlg.MessageBoxW(u"问题", u"标题", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(dlg.MessageBoxW(u"再问", u"标题", MB_OKCANCEL), IDCANCEL);  // queue empty
  EXPECT_EQ(AfxMessageBox(u"提示"), IDOK);
  AfxSetAppName(u"App");
  EXPECT_EQ(AfxMessageBox(u"提示2", MB_OK), IDOK);
  AfxSetAppName(u"KeyforgeHelper");

  std::vector<ui::MessageBoxSeen> boxes = ui::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, u"问题");
  EXPECT_EQ(boxes[0].caption, u"标题");
  EXPECT_EQ(boxes[0].buttons, MB_OKCANCEL);
  EXPECT_EQ(boxes[0].owner, dlg.m_hWnd);
  EXPECT_EQ(boxes[2].caption, u"KeyforgeHelper");
  EXPECT_EQ(boxes[2].owner, dlg.m_hWnd);  // AfxMessageBox: the active window
  EXPECT_EQ(boxes[3].caption, u"App");
  EXPECT_TRUE(ui::TakeMessageBoxes().empty());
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
  OpenPage(page);
  EXPECT_EQ(SendMessageW(Item(page, IDC_NUM_COMBO_1), BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(SendMessageW(Item(page, IDC_CHAT_KEYS_FN), BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(SendMessageW(Item(page, IDC_CHAT_KEYS_DIGIT), BM_GETCHECK), BST_UNCHECKED);

  // A click on the other radio button of the group moves the check.
  ui::Click(Item(page, IDC_CHAT_KEYS_DIGIT));
  ui::Click(Item(page, IDC_NUM_COMBO_1));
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
  OpenPage(page);
  CListBox& list = page.list;  // LBS_SORT
  EXPECT_EQ(list.AddString(u"b"), 0);
  EXPECT_EQ(list.AddString(u"a"), 0);
  EXPECT_EQ(list.AddString(u"C"), 2);
  EXPECT_EQ(list.InsertString(1, u"zz"), 1);  // inserting never sorts
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(ui::ListText(list.m_hWnd, 1), u"zz");
  EXPECT_EQ(list.SetCurSel(3), 3);
  EXPECT_EQ(list.DeleteString(1), 3);
  EXPECT_EQ(list.GetCurSel(), 2);  // the selection follows its item
  EXPECT_EQ(ui::ListText(list.m_hWnd, 2), u"C");
  EXPECT_EQ(list.DeleteString(7), LB_ERR);
  EXPECT_EQ(ui::ListText(list.m_hWnd, 7), u"");
  EXPECT_EQ(list.SetItemHeight(0, 18), 0);
  RECT r;
  ASSERT_NE(list.GetItemRect(2, &r), LB_ERR);
  RECT client;
  list.GetClientRect(&client);
  EXPECT_EQ(r.top, 36);
  EXPECT_EQ(r.bottom, 54);
  EXPECT_EQ(r.right, client.right);
  // Out of range nothing changes; -1 clears the selection and still answers LB_ERR.
  EXPECT_EQ(list.SetCurSel(9), LB_ERR);
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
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
  OpenPage(page);
  page.list.AddString(u"1");
  page.list.AddString(u"2");
  ui::DoubleClickListItem(page.list.m_hWnd, 1);
  ui::DoubleClickListItem(page.list.m_hWnd, -1);
  // Beside the items the double-click leaves the selection alone.
  EXPECT_EQ(page.dblclkSelection, (std::vector<int>{1, 1}));
  EXPECT_EQ(ui::Focus(), page.list.m_hWnd);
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
  OpenPage(page);
  ASSERT_TRUE(
      page.editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 50, 20}, &page, 101));
  page.editor.SetLimitText(5);
  page.editor.SetFocus();
  ui::TypeText(u"abcdefg");
  EXPECT_EQ(page.editor.GetWindowTextW(), u"abcde");
  // (Wine reports a change for the refused characters too.)
  ASSERT_GE(page.changes.size(), 5u);
  EXPECT_EQ(page.changes[0], u"a");
  EXPECT_EQ(page.changes[4], u"abcde");

  // Typing over a selection replaces it; a paste is cut to the room left.
  page.editor.SetSel(1, 3);
  ui::TypeText(u"X");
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
  ui::PressKey(VK_BACK);
  EXPECT_EQ(page.editor.GetWindowTextW(), u"aXde");

  // Setting the text notifies too; hiding the focused editor gives the focus to the page, which
  // hands it on to its first control.
  page.changes.clear();
  page.editor.SetWindowTextW(u"新");
  EXPECT_EQ(page.changes, (std::vector<std::u16string>{u"新"}));
  page.editor.ShowWindow(SW_HIDE);
  EXPECT_EQ(page.killFocus, 1);
  EXPECT_NE(ui::Focus(), page.editor.m_hWnd);
  EXPECT_TRUE(IsChild(page.m_hWnd, ui::Focus()));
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

TEST_F(WindowTest, InputMethodCanBeDetached) {
  ExchangePage page;
  OpenPage(page);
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
  EXPECT_TRUE(ui::TopLevelWindows().empty());
}

}  // namespace
