// The settings dialog as a person uses it, on real windows: the host program (this test) calls
// ShowSettingDialog through the module's export, and a second thread acts as the user with
// real input (SendInput), reads the controls, asks for screenshots and ends the dialog. (The
// dialog's scenarios in detail are the shared ones of tests/ui, run through ui_driver_win32.cpp.)
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>  // after windows.h

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KeyforgeDialog.h"
#include "KeyforgeHelper.h"
#include "keys/KeyText.h"
#include "platform/test_paths.h"
#include "resource.h"

namespace {

const wchar_t kCaption[] = L"Vela平台魔兽改键设置";
const wchar_t kRestoreCaption[] = L"改键还原操作";

IKeyforgeHelper* Helper() {
  static IKeyforgeHelper* helper = [] {
    HMODULE module = LoadLibraryW(reinterpret_cast<const wchar_t*>(
        testpaths::BuildPath("src/host/KeyforgeHelper.dll").c_str()));
    if (!module) return static_cast<IKeyforgeHelper*>(nullptr);
    auto get = reinterpret_cast<GetKeyforgeHelperPtrFunc>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetKeyforgeHelperPtr")));
    return get ? get() : nullptr;
  }();
  return helper;
}

// A fresh configuration file path under the build tree (the file does not exist yet).
std::wstring FreshConfigPath(const char* name) {
  std::u16string path = testpaths::BuildPath(std::string("gui-") + name + ".xml");
  std::wstring wide(path.begin(), path.end());
  DeleteFileW(wide.c_str());
  return wide;
}

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::wstring Text(HWND window) {
  wchar_t buf[256] = {};
  GetWindowTextW(window, buf, 256);
  return buf;
}

// ---- The user ------------------------------------------------------------------------------

// How much longer than on a machine that runs x86 code natively every pause and wait takes:
// KF_GUI_TIME_SCALE, set where the program runs emulated (the i686 build under qemu).
DWORD TimeScale() {
  static const DWORD scale = [] {
    const char* text = std::getenv("KF_GUI_TIME_SCALE");
    const int value = text ? std::atoi(text) : 1;
    return static_cast<DWORD>(value > 1 ? value : 1);
  }();
  return scale;
}

void Pause(DWORD ms = 60) {
  Sleep(ms * TimeScale());
}

// Waits (at most 5 s, times the scale) until `done` holds.
bool WaitFor(const std::function<bool()>& done) {
  for (DWORD i = 0; i < 100 * TimeScale(); ++i) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

HWND WaitForWindow(const wchar_t* caption) {
  HWND window = nullptr;
  WaitFor([&] {
    window = FindWindowW(nullptr, caption);
    return window && IsWindowVisible(window);
  });
  Pause(200);  // let it paint
  return window;
}

void SendKey(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof(in));
  Pause();  // a person holds keys: the key state must still be down when the dialog reads it
}

// Holds the keys in order and releases them in reverse.
void Chord(std::initializer_list<WORD> keys) {
  for (WORD vk : keys) SendKey(vk, false);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) SendKey(*it, true);
}

void ClickAt(POINT screen, int clicks = 1) {
  SetCursorPos(screen.x, screen.y);
  Pause();
  for (int i = 0; i < clicks; ++i) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    Pause(30);
  }
  Pause(150);
}

void Click(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The visible page (a child dialog) of the settings dialog.
HWND VisiblePage(HWND dialog) {
  for (HWND child = FindWindowExW(dialog, nullptr, L"#32770", nullptr); child;
       child = FindWindowExW(dialog, child, L"#32770", nullptr)) {
    if (IsWindowVisible(child)) return child;
  }
  return nullptr;
}

SIZE WindowSize(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

bool FileExists(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

// Hands the window to the screenshot taker and waits (at most 30 s) until it is done.
void Screenshot(const char* name, HWND window) {
  const char* dir = std::getenv("KF_SCREENSHOT_DIR");
  if (!dir) return;
  std::string base = std::string(dir) + "\\" + name;
  RECT r;
  GetWindowRect(window, &r);
  if (FILE* f = std::fopen((base + ".ready").c_str(), "wb")) {
    std::fprintf(f, "%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    std::fclose(f);
  }
  for (int i = 0; i < 300 && !FileExists(base + ".done"); ++i) Sleep(100);
}

// Runs `act` as the user while the calling thread runs ShowSettingDialog. Whatever `act`
// leaves open is cancelled, so that the dialog never outlives the test.
class User {
 public:
  explicit User(std::function<void(HWND dialog)> act)
      : thread_([act] {
          HWND dialog = WaitForWindow(kCaption);
          if (dialog) act(dialog);
          for (int i = 0; i < 50 && IsWindow(dialog); ++i) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            Sleep(100);
          }
        }) {}
  ~User() { thread_.join(); }

 private:
  std::thread thread_;
};

class SettingsDialogGui : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(Helper(), nullptr) << "KeyforgeHelper.dll did not load"; }
  // Loads the (missing) file, so that the dialog's OK saves to it.
  std::wstring Start(const char* name) {
    std::wstring path = FreshConfigPath(name);
    Helper()->LoadUserConfig(path.c_str(), L"");
    return path;
  }
  // Runs the dialog with `act` as the user; returns ShowSettingDialog's result and `saved`.
  std::pair<bool, int> Run(std::function<void(HWND)> act) {
    int saved = -1;
    bool result;
    {
      User user(std::move(act));
      result = Helper()->ShowSettingDialog(&saved, 4321);
    }
    return {result, saved};
  }
};

TEST_F(SettingsDialogGui, CtrlAltQInTheFirstSkillBoxIsSavedOnOk) {
  std::wstring path = Start("ctrl-alt-q");
  SIZE size{};
  std::wstring boxText;
  bool openAfterKeys = false;
  auto [result, saved] = Run([&](HWND dialog) {
    size = WindowSize(dialog);
    HWND page = VisiblePage(dialog);
    HWND box = GetDlgItem(page, IDC_HERO_SKILL_1);
    Click(box);
    // Wine takes the keyboard state again from the X server when the window gets the focus.
    Pause(300);
    Chord({VK_CONTROL, VK_MENU, 'Q'});
    WaitFor([&] { return Text(box) == L"CTRL + Alt + Q"; });
    // Enter in a key box does nothing (Escape there would be captured as a key); Enter and
    // Escape on the dialog's own controls leave it open.
    SendKey(VK_RETURN, false);
    SendKey(VK_RETURN, true);
    Click(GetDlgItem(dialog, IDC_ENABLE_CHECK));
    Click(GetDlgItem(dialog, IDC_ENABLE_CHECK));
    for (WORD vk : {VK_RETURN, VK_ESCAPE}) {
      SendKey(vk, false);
      SendKey(vk, true);
    }
    Pause(300);
    boxText = Text(box);
    openAfterKeys = IsWindowVisible(dialog) != 0;
    Click(GetDlgItem(dialog, IDOK));
  });
  EXPECT_EQ(size.cx, 749);
  EXPECT_EQ(size.cy, 498);
  EXPECT_EQ(boxText, L"CTRL + Alt + Q");
  EXPECT_TRUE(openAfterKeys);
  EXPECT_TRUE(result);
  EXPECT_EQ(saved, 1);
  std::string file = ReadBytes(path);
  size_t hero = file.find("<HeroSkillKey>");
  ASSERT_NE(hero, std::string::npos) << file;
  size_t slot0 = file.find("<Key id=\"0\">", hero);
  ASSERT_NE(slot0, std::string::npos) << file;
  EXPECT_EQ(file.substr(slot0, 23), "<Key id=\"0\">20742</Key>");
}

TEST_F(SettingsDialogGui, RestoreConfirmationCancelledThenDialogCancelled) {
  std::wstring path = Start("restore");
  bool confirmationShown = false;
  auto [result, saved] = Run([&](HWND dialog) {
    Click(GetDlgItem(dialog, IDC_LINK_RESTORE));
    HWND prompt = WaitForWindow(kRestoreCaption);
    confirmationShown = prompt != nullptr;
    if (!prompt) return;
    Click(GetDlgItem(prompt, IDCANCEL));
    WaitFor([&] { return !IsWindow(prompt); });
    Click(GetDlgItem(dialog, IDCANCEL));
  });
  EXPECT_TRUE(confirmationShown);
  EXPECT_FALSE(result);
  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(ReadBytes(path).empty()) << "a cancelled dialog wrote the file";
}

struct OwnedWindowSearch {
  HWND owner;
  HWND found;
};

// EnumWindows callback (stdcall on i686, hence a function, not a lambda).
BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<OwnedWindowSearch*>(param);
  wchar_t cls[32] = {};
  GetClassNameW(window, cls, 32);
  if (window != s->owner && GetWindow(window, GW_OWNER) == s->owner && IsWindowVisible(window) &&
      std::wstring(cls) == L"#32770") {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

// The message box a window owns (a top-level dialog window other than `owner`), or null.
HWND OwnedMessageBox(HWND owner) {
  OwnedWindowSearch search{owner, nullptr};
  EnumWindows(FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A taken key: the message keeps its text and names the binding that holds the key.
TEST_F(SettingsDialogGui, RefusedKeyMessageNamesTheBindingThatHoldsIt) {
  Start("refused");
  std::wstring message;
  auto [result, saved] = Run([&](HWND dialog) {
    HWND page = VisiblePage(dialog);
    Click(GetDlgItem(page, IDC_HERO_SKILL_1));
    Chord({'Q'});
    Click(GetDlgItem(page, IDC_HERO_SKILL_2));
    Chord({'Q'});
    HWND box = nullptr;
    WaitFor([&] { return (box = OwnedMessageBox(dialog)) != nullptr; });
    if (!box) return;
    Pause(200);
    Screenshot("key-refused", box);
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);  // the message's static control
    message = text;
    SendKey(VK_RETURN, false);
    SendKey(VK_RETURN, true);
    WaitFor([&] { return !IsWindow(box); });
    Click(GetDlgItem(dialog, IDCANCEL));
  });
  EXPECT_EQ(message,
            L"此键已被使用，请选择其它快捷键或先取消该快捷键设置!\n"
            L"占用此键的是：英雄的六技能快捷键：技能1");
  EXPECT_FALSE(result);
}

// A key text wider than its box shows its end, and the box's tooltip shows it whole with the
// binding the box edits.
TEST_F(SettingsDialogGui, NarrowKeyBoxShowsTheKeyAndATooltip) {
  Start("tooltip");
  int lastX = -1, firstX = 0, width = 0;
  bool tipShown = false;
  std::wstring tip;
  Run([&](HWND dialog) {
    HWND page = VisiblePage(dialog);
    HWND box = GetDlgItem(page, IDC_REMAP_SRC_1);
    Click(box);
    Chord({VK_CONTROL, VK_MENU, 'Q'});
    WaitFor([&] { return Text(box) == L"CTRL + Alt + Q"; });
    Click(GetDlgItem(page, IDC_REMAP_DEST_1));  // the focus elsewhere: the box keeps its view
    Pause(200);
    RECT client;
    GetClientRect(box, &client);
    width = client.right;
    const LRESULT last = SendMessageW(box, EM_POSFROMCHAR, 13, 0);
    const LRESULT first = SendMessageW(box, EM_POSFROMCHAR, 0, 0);
    lastX = static_cast<short>(LOWORD(last));
    firstX = static_cast<short>(LOWORD(first));
    RECT r;
    GetWindowRect(box, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    move.mi.dx = 1;
    SendInput(1, &move, sizeof(move));
    HWND tooltip = nullptr;
    tipShown = WaitFor([&] {
      tooltip = nullptr;
      while ((tooltip = FindWindowExW(nullptr, tooltip, L"tooltips_class32", nullptr)))
        if (IsWindowVisible(tooltip)) return true;
      return false;
    });
    if (tooltip) {
      wchar_t text[512] = {};
      TOOLINFOW info{};
      info.cbSize = sizeof(info);
      info.hwnd = page;
      info.uId = reinterpret_cast<UINT_PTR>(box);
      info.lpszText = text;
      SendMessageW(tooltip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
      tip = text;
      Pause(300);
      Screenshot("key-box-tooltip", dialog);
    }
    Click(GetDlgItem(dialog, IDCANCEL));
  });
  EXPECT_LT(firstX, 0) << "the start of the text is scrolled out";
  EXPECT_GE(lastX, 0);
  EXPECT_LT(lastX, width);
  EXPECT_TRUE(tipShown);
  EXPECT_EQ(tip, L"CTRL + Alt + Q\n自定义技能快捷键：第1组的“魔兽”键");
}

// keyforge dialog FILE on Windows: the tool runs the dialog in its own process, as a host does.
TEST_F(SettingsDialogGui, ToolDialogCommandSavesTheFileOnOk) {
  std::wstring path = FreshConfigPath("tool");
  const std::u16string modulePath = testpaths::BuildPath("src/host/KeyforgeHelper.dll");
  std::ostringstream out;
  int code;
  {
    User user([](HWND dialog) {
      Click(GetDlgItem(dialog, IDC_ENABLE_CHECK));
      Click(GetDlgItem(dialog, IDOK));
    });
    code = ShowDialogInProcess(WideToUtf8(std::u16string(path.begin(), path.end())),
                               WideToUtf8(modulePath), out);
  }
  EXPECT_EQ(code, 0) << out.str();
  EXPECT_NE(out.str().find("saved"), std::string::npos) << out.str();
  EXPECT_NE(ReadBytes(path).find("enable=\"1\""), std::string::npos) << ReadBytes(path);
}

}  // namespace
