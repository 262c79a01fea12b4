// The resource library's main settings dialog as a real window: created from its template,
// then with the basic page inside it, showing the Chinese texts. When KF_SCREENSHOT_DIR is set,
// the test writes <dir>\<name>.ready once the dialog is painted and keeps it on screen until
// <dir>\<name>.done appears (the test stage takes the screenshot <name>.png in between).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/test_paths.h"
#include "resource.h"

namespace {

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::wstring WindowText(HWND window) {
  wchar_t buf[256] = {};
  GetWindowTextW(window, buf, 256);
  return buf;
}

std::wstring ClassOf(HWND window) {
  wchar_t buf[64] = {};
  GetClassNameW(window, buf, 64);
  return buf;
}

void PumpMessages(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  } while (GetTickCount() - start < milliseconds);
}

bool FileExists(const char* path) {
  if (FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

// Hands the painted dialog to the screenshot taker and waits (at most 30 s) until it is done.
void OfferForScreenshot(const std::string& name) {
  const char* dir = std::getenv("KF_SCREENSHOT_DIR");
  if (!dir) return;
  const std::string base = std::string(dir) + "\\" + name;
  if (FILE* f = std::fopen((base + ".ready").c_str(), "wb")) std::fclose(f);
  for (int i = 0; i < 300 && !FileExists((base + ".done").c_str()); ++i) PumpMessages(100);
}

class DialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_res = LoadLibraryW(reinterpret_cast<const wchar_t*>(
        testpaths::BuildPath("lang/KeyforgeHelperRC.dll").c_str()));
    ASSERT_NE(m_res, nullptr);
  }
  void TearDown() override {
    if (m_dialog) DestroyWindow(m_dialog);
  }

  HMODULE m_res = nullptr;
  HWND m_dialog = nullptr;
};

TEST_F(DialogWindowTest, MainDialogWithBasicPageShowsChineseTexts) {
  m_dialog =
      CreateDialogParamW(m_res, MAKEINTRESOURCEW(IDD_KEYFORGE_HELPER), nullptr, QuietDialogProc, 0);
  ASSERT_NE(m_dialog, nullptr) << "CreateDialogParamW failed with error " << GetLastError();
  EXPECT_EQ(WindowText(m_dialog), L"Vela平台魔兽改键设置");

  const struct {
    int id;
    const wchar_t* className;
    const wchar_t* text;
  } controls[] = {
      {IDC_ENABLE_CHECK, L"Button", L"启用改键并使用"},
      {IDC_SCHEME_COMBO, L"ComboBox", L""},
      {IDC_SWITCH_PAGE, L"Button", L"高级设置"},
      {IDC_LINK_RESTORE, L"Static", L"还原系统设置"},
      {IDC_LINK_RECOMMEND, L"Static", L"推荐方案"},
      {IDOK, L"Button", L"确定"},
      {IDCANCEL, L"Button", L"取消"},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    HWND control = GetDlgItem(m_dialog, c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), c.className);
    EXPECT_EQ(WindowText(control), c.text);
  }
  // OK is a plain push button: Enter must not take it as the default.
  EXPECT_EQ(GetWindowLongW(GetDlgItem(m_dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);

  // The dialog's size is 390 x 278 dialog units in its own font.
  RECT units = {0, 0, 390, 278};
  ASSERT_TRUE(MapDialogRect(m_dialog, &units));
  RECT client;
  GetClientRect(m_dialog, &client);
  EXPECT_EQ(client.right, units.right);
  EXPECT_EQ(client.bottom, units.bottom);

  SetWindowPos(m_dialog, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(m_dialog);  // an active caption: easier to read on the screenshot
  UpdateWindow(m_dialog);
  PumpMessages(300);
  OfferForScreenshot("settings-dialog");

  // The page is larger than the dialog's template; the dialog lays them out at run time.
  HWND page =
      CreateDialogParamW(m_res, MAKEINTRESOURCEW(IDD_SETTING_BASIC), m_dialog, QuietDialogProc, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetWindowLongW(page, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD);
  EXPECT_EQ(WindowText(GetDlgItem(page, IDC_START_JSQ)), L"延迟优化（请根据自身需求选用）");
  ShowWindow(page, SW_SHOWNA);
  UpdateWindow(m_dialog);
  PumpMessages(300);
  OfferForScreenshot("settings-dialog-basic-page");
}

TEST_F(DialogWindowTest, RestorePromptHasItsDefaultButtonAndQuestion) {
  m_dialog =
      CreateDialogParamW(m_res, MAKEINTRESOURCEW(IDD_PROMPT_RESET), nullptr, QuietDialogProc, 0);
  ASSERT_NE(m_dialog, nullptr);
  EXPECT_EQ(WindowText(m_dialog), L"改键还原操作");
  EXPECT_EQ(GetWindowLongW(GetDlgItem(m_dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(LOWORD(SendMessageW(m_dialog, DM_GETDEFID, 0, 0)), IDOK);
}

}  // namespace
