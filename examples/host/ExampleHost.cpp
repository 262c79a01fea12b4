// KeyforgeExampleHost: a host program that uses KeyforgeHelper.dll the way the platform client
// does. Plain C++ and Win32; it builds with any Windows C++ compiler (see README.md beside it).
//
//   KeyforgeExampleHost.exe FILE           a window showing the current scheme's runtime key
//                                          table field by field, with buttons for the settings
//                                          dialog, remapping on/off and handing back a changed
//                                          table; FILE is the user's key configuration file
//   KeyforgeExampleHost.exe --check FILE   the same calls without a window, on a copy of FILE,
//                                          each result printed; exit code 0 when every result
//                                          is what the interface promises, 1 when one is not,
//                                          2 when the module or the file cannot be used
//
// The program must sit beside KeyforgeHelper.dll and its lang\ folder: the module loads
// lang\KeyforgeHelperRC.dll from the folder of the program that loads it.
#define _CRT_SECURE_NO_WARNINGS  // sprintf into buffers sized for what they get
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "KeyTableText.h"
#include "KeyforgeHelper.h"

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), NULL, 0, NULL, NULL);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], size, NULL, NULL);
  return out;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), int(utf8.size()), NULL, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), int(utf8.size()), &out[0], size);
  return out;
}

std::string Number(const char* format, unsigned long value) {
  char text[32];
  std::sprintf(text, format, value);
  return text;
}

const char* YesNo(bool value) {
  return value ? "true" : "false";
}

// The folder of this program, ending in a backslash; the path may be longer than MAX_PATH.
std::wstring ProgramFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(NULL, &path[0], DWORD(path.size()));
    if (length < path.size()) {
      std::wstring full(&path[0], length);
      return full.substr(0, full.rfind(L'\\') + 1);
    }
    path.resize(path.size() * 2);
  }
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, NULL, NULL);
  if (size == 0) return path;
  std::vector<wchar_t> full(size);
  const DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], NULL);
  return std::wstring(&full[0], length);
}

// The module's file version from its version resource, "1.0.0.0".
std::string FileVersion(const std::wstring& path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  if (size == 0) return "(no version resource)";
  std::vector<char> data(size);
  VS_FIXEDFILEINFO* info = NULL;
  UINT length = 0;
  if (!GetFileVersionInfoW(path.c_str(), 0, size, &data[0]) ||
      !VerQueryValueW(&data[0], L"\\", reinterpret_cast<void**>(&info), &length) || !info)
    return "(unreadable version resource)";
  char text[64];
  std::sprintf(text, "%u.%u.%u.%u", unsigned(HIWORD(info->dwFileVersionMS)),
               unsigned(LOWORD(info->dwFileVersionMS)), unsigned(HIWORD(info->dwFileVersionLS)),
               unsigned(LOWORD(info->dwFileVersionLS)));
  return text;
}

// Loads the module as the client does: KeyforgeHelper.dll from the program's own folder, then its
// one export by name. The module's start-up runs inside LoadLibraryW and fails the load when
// lang\KeyforgeHelperRC.dll is missing. The module stays loaded until the process ends.
IKeyforgeHelper* LoadModule(std::wstring& path, std::string& error) {
  path = ProgramFolder() + L"KeyforgeHelper.dll";
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) {
    error = "LoadLibraryW(" + Utf8(path) + ") failed, error " + Number("%lu", GetLastError()) +
            ": the module or lang\\KeyforgeHelperRC.dll beside this program is missing";
    return NULL;
  }
  // GetProcAddress gives a generic function pointer; void (*)() is the neutral step between it
  // and the export's own type.
  typedef void (*AnyFunction)();
  GetKeyforgeHelperPtrFunc get = reinterpret_cast<GetKeyforgeHelperPtrFunc>(
      reinterpret_cast<AnyFunction>(GetProcAddress(module, "GetKeyforgeHelperPtr")));
  if (!get) {
    error = "the module has no export GetKeyforgeHelperPtr";
    return NULL;
  }
  IKeyforgeHelper* helper = get();
  if (!helper) error = "GetKeyforgeHelperPtr returned no interface";
  return helper;
}

unsigned int TableFlags(IKeyforgeHelper* helper) {
  unsigned char table[KEYFORGE_KEY_TABLE_SIZE];
  helper->GetKeyTable(table);
  return KeyforgeTableRead32(table, KEYFORGE_TABLE_FLAGS_OFFSET);
}

// Whether `key` is in one of the table's key fields (the remaps' and the combination's halves
// included).
bool KeyInTable(const unsigned char* table, unsigned int key) {
  static const unsigned int kKeyAreas[][2] = {
      {KEYFORGE_TABLE_HERO_SKILL_KEYS_OFFSET, KEYFORGE_TABLE_QUICK_CHAT_SET_OFFSET},
      {KEYFORGE_TABLE_FREE_REMAPS_OFFSET,
       KEYFORGE_TABLE_FREE_REMAPS_OFFSET + KEYFORGE_TABLE_FREE_REMAPS_SIZE},
      {KEYFORGE_TABLE_COMBO_KEY_OFFSET,
       KEYFORGE_TABLE_COMBO_KEY_OFFSET + KEYFORGE_TABLE_COMBO_KEY_SIZE},
      {KEYFORGE_TABLE_MOUSE_KEYS_OFFSET, KEYFORGE_KEY_TABLE_SIZE}};
  for (size_t area = 0; area < sizeof(kKeyAreas) / sizeof(kKeyAreas[0]); ++area)
    for (unsigned int offset = kKeyAreas[area][0]; offset < kKeyAreas[area][1]; offset += 2)
      if (KeyforgeTableRead16(table, offset) == key) return true;
  return false;
}

// The changed table the window and the check hand back: hero skill 0 on the next letter after
// its own that no field of the table holds (the module would refuse a key bound elsewhere).
unsigned int NextHeroKey(const unsigned char* table) {
  const unsigned int vk = KeyforgeTableRead16(table, KEYFORGE_TABLE_HERO_SKILL_KEYS_OFFSET) >> 8;
  unsigned int letter = vk >= 'A' && vk <= 'Z' ? vk : 'Z';
  for (int tries = 0; tries < 26; ++tries) {
    letter = letter == 'Z' ? 'A' : letter + 1;
    if (!KeyInTable(table, letter << 8)) return letter << 8;
  }
  return 0x7800;  // F9
}

// ---- --check: the calls without a window ----

int g_failures = 0;

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
}

// One result, and whether it is what the interface promises.
void Result(const std::string& call, const std::string& result, bool expected) {
  Print((expected ? "ok      " : "UNEXPECTED ") + call + " -> " + result);
  if (!expected) ++g_failures;
}

void PrintTable(IKeyforgeHelper* helper, unsigned char* table) {
  Result("GetKeyTable(table)", YesNo(helper->GetKeyTable(table)), true);
  const std::vector<std::string> lines = DescribeKeyTable(table);
  for (size_t i = 0; i < lines.size(); ++i) Print("        " + lines[i]);
}

int RunCheck(const std::wstring& file) {
  std::wstring modulePath;
  std::string error;
  IKeyforgeHelper* helper = LoadModule(modulePath, error);
  if (!helper) {
    Print("cannot use the module: " + error);
    return 2;
  }
  Print("module  " + Utf8(modulePath) + ", file version " + FileVersion(modulePath));
  // The calls save the file; they work on a copy so that FILE stays as it is.
  std::vector<wchar_t> temp(MAX_PATH + 1);
  GetTempPathW(MAX_PATH + 1, &temp[0]);
  const std::wstring copy = std::wstring(&temp[0]) + L"KeyforgeExampleHost-check.xml";
  if (!CopyFileW(file.c_str(), copy.c_str(), FALSE)) {
    Print("cannot copy " + Utf8(file) + " to " + Utf8(copy) + ", error " +
          Number("%lu", GetLastError()));
    return 2;
  }
  Print("file    " + Utf8(file) + " (the calls work on the copy " + Utf8(copy) + ")");

  unsigned int stamp = 1700000000;
  Result("LoadUserConfig(copy, \"\")", YesNo(helper->LoadUserConfig(copy.c_str(), L"")), true);
  Result("GetLastSaveTime()", Number("%lu", helper->GetLastSaveTime()), true);
  Result("IsDisableLWin()", YesNo(helper->IsDisableLWin()), true);
  Result("IsViewNoDrag()", YesNo(helper->IsViewNoDrag()), true);
  Result("IsStartJSQ()", YesNo(helper->IsStartJSQ()), true);
  Result("IsCapsLockUsed()", YesNo(helper->IsCapsLockUsed()), true);
  Result("IsShiftUsed()", YesNo(helper->IsShiftUsed()), true);
  unsigned char table[KEYFORGE_KEY_TABLE_SIZE];
  PrintTable(helper, table);
  Result("table size field",
         Number("%lu", KeyforgeTableRead32(table, KEYFORGE_TABLE_TOTAL_SIZE_OFFSET)),
         KeyforgeTableRead32(table, KEYFORGE_TABLE_TOTAL_SIZE_OFFSET) == KEYFORGE_KEY_TABLE_SIZE);
  Result("ShowSettingDialog(NULL, stamp)", YesNo(helper->ShowSettingDialog(NULL, stamp)), true);

  // Remapping off, then on again; each change is saved with the host's stamp.
  const bool enabled = (TableFlags(helper) & KEYFORGE_TABLE_FLAG_ENABLE) != 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool on = pass == 0 ? !enabled : enabled;
    ++stamp;
    const bool changed = helper->SetEnable(on, stamp);
    Result(std::string("SetEnable(") + YesNo(on) + ", " + Number("%lu", stamp) + ")",
           YesNo(changed), changed && helper->GetLastSaveTime() == stamp);
    Result(std::string("SetEnable(") + YesNo(on) + ") again", YesNo(helper->SetEnable(on, stamp)),
           true);
    const bool flag = (TableFlags(helper) & KEYFORGE_TABLE_FLAG_ENABLE) != 0;
    Result("GetKeyTable: enable flag", YesNo(flag), flag == on);
    if (!on) {
      helper->GetKeyTable(table);
      const int applied = helper->ApplyKeyTable(table, stamp);
      Result("ApplyKeyTable(table) with remapping off", Number("%ld", applied), applied == -1);
    }
  }

  // A changed table handed back: hero skill 0 on another key. With remapping off the module
  // takes nothing (-1), so it is switched on for this part.
  {
    if (!(TableFlags(helper) & KEYFORGE_TABLE_FLAG_ENABLE)) helper->SetEnable(true, ++stamp);
    helper->GetKeyTable(table);
    const unsigned int key = NextHeroKey(table);
    KeyforgeTableWrite16(table, KEYFORGE_TABLE_HERO_SKILL_KEYS_OFFSET, key);
    ++stamp;
    const int applied = helper->ApplyKeyTable(table, stamp);
    Result("ApplyKeyTable(table with hero skill 0 = " + KeyText(key) + ")", Number("%ld", applied),
           applied == 2 && helper->GetLastSaveTime() == stamp);
    unsigned char now[KEYFORGE_KEY_TABLE_SIZE];
    helper->GetKeyTable(now);
    const unsigned int taken = KeyforgeTableRead16(now, KEYFORGE_TABLE_HERO_SKILL_KEYS_OFFSET);
    Result("GetKeyTable: hero skill 0",
           KeyText(taken) + (taken == key ? "" : " (the key is in use elsewhere: refused)"), true);
    const int again = helper->ApplyKeyTable(now, stamp + 1);
    Result("ApplyKeyTable(the table GetKeyTable gives)", Number("%ld", again), again == 1);
    const int none = helper->ApplyKeyTable(NULL, stamp + 1);
    Result("ApplyKeyTable(NULL)", Number("%ld", none), none == 0);
  }

  // What was saved reads back.
  Result("LoadUserConfig(copy) after the saves", YesNo(helper->LoadUserConfig(copy.c_str(), L"")),
         true);
  Result("GetLastSaveTime()", Number("%lu", helper->GetLastSaveTime()),
         helper->GetLastSaveTime() == stamp);
  DeleteFileW(copy.c_str());
  Print(g_failures ? Number("check: %lu results are not as the interface describes", g_failures)
                   : "check: every result as the interface describes");
  return g_failures ? 1 : 0;
}

// ---- the window ----

enum { kSettings = 101, kEnable, kApply, kReload, kStatus, kTable };

struct Window {
  IKeyforgeHelper* helper;
  std::wstring file;
  HWND table, status;
  HFONT font;
};
Window g_window;

unsigned int Stamp() {
  return static_cast<unsigned int>(std::time(NULL));
}

void ShowTable(const std::string& status) {
  unsigned char table[KEYFORGE_KEY_TABLE_SIZE];
  const bool got = g_window.helper->GetKeyTable(table);
  const std::vector<std::string> lines = DescribeKeyTable(table);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + "\r\n";
  SetWindowTextW(g_window.table, Wide(got ? text : "GetKeyTable failed").c_str());
  SetWindowTextW(g_window.status, Wide(status).c_str());
}

void Command(HWND window, int id) {
  IKeyforgeHelper* helper = g_window.helper;
  switch (id) {
    case kSettings: {
      // Modal on this thread; returns when the user closes the dialog.
      int saved = 0;
      const bool ok = helper->ShowSettingDialog(&saved, Stamp());
      ShowTable(std::string("ShowSettingDialog -> ") + YesNo(ok) + ", saved " +
                Number("%lu", saved) + (ok && saved ? ": the table below is the new one" : ""));
      break;
    }
    case kEnable: {
      const bool on = !(TableFlags(helper) & KEYFORGE_TABLE_FLAG_ENABLE);
      const bool ok = helper->SetEnable(on, Stamp());
      ShowTable(std::string("SetEnable(") + YesNo(on) + ") -> " + YesNo(ok));
      break;
    }
    case kApply: {
      unsigned char table[KEYFORGE_KEY_TABLE_SIZE];
      helper->GetKeyTable(table);
      const unsigned int key = NextHeroKey(table);
      KeyforgeTableWrite16(table, KEYFORGE_TABLE_HERO_SKILL_KEYS_OFFSET, key);
      const int result = helper->ApplyKeyTable(table, Stamp());
      ShowTable("ApplyKeyTable(hero skill 0 = " + KeyText(key) + ") -> " + Number("%ld", result) +
                " (-1 remapping off, 0 bad table, 1 nothing taken, 2 saved)");
      break;
    }
    case kReload: {
      const bool ok = helper->LoadUserConfig(g_window.file.c_str(), L"");
      ShowTable(std::string("LoadUserConfig -> ") + YesNo(ok));
      break;
    }
  }
  (void)window;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Command(window, LOWORD(wParam));
      return 0;
    case WM_SIZE: {
      const int width = LOWORD(lParam), height = HIWORD(lParam);
      MoveWindow(g_window.status, 8, 40, width - 16, 20, TRUE);
      MoveWindow(g_window.table, 8, 64, width - 16, height - 72, TRUE);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND Child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int width,
           int id) {
  HWND child = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, 8, width, 26,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(NULL), NULL);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return child;
}

int RunWindow(const std::wstring& file) {
  std::wstring modulePath;
  std::string error;
  g_window.helper = LoadModule(modulePath, error);
  if (!g_window.helper) {
    MessageBoxW(NULL, Wide(error).c_str(), L"KeyforgeExampleHost", MB_ICONERROR);
    return 2;
  }
  g_window.file = file;
  const bool loaded = g_window.helper->LoadUserConfig(file.c_str(), L"");

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(NULL);
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"KeyforgeExampleHost";
  RegisterClassW(&windowClass);
  const std::wstring title = L"KeyforgeHelper " + Wide(FileVersion(modulePath)) + L" - " + file;
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 900, 760, NULL, NULL,
                                windowClass.hInstance, NULL);
  Child(window, L"BUTTON", L"Settings...", BS_PUSHBUTTON, 8, 110, kSettings);
  Child(window, L"BUTTON", L"Remapping on/off", BS_PUSHBUTTON, 124, 130, kEnable);
  Child(window, L"BUTTON", L"Hand back a changed table", BS_PUSHBUTTON, 260, 180, kApply);
  Child(window, L"BUTTON", L"Load the file again", BS_PUSHBUTTON, 446, 140, kReload);
  g_window.status = Child(window, L"STATIC", L"", SS_LEFT, 8, 700, kStatus);
  g_window.table =
      Child(window, L"EDIT", L"",
            WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, 8,
            700, kTable);
  g_window.font =
      CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
  SendMessageW(g_window.table, WM_SETFONT, reinterpret_cast<WPARAM>(g_window.font), 0);
  ShowTable(std::string("LoadUserConfig -> ") + YesNo(loaded) +
            (loaded ? "" : " (the defaults; the first save creates the file)"));
  ShowWindow(window, SW_SHOWNORMAL);

  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(g_window.font);
  return 0;
}

}  // namespace

int main() {
  // The arguments as UTF-16: file names may hold characters the system code page lacks.
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args(arguments + 1, arguments + count);
  LocalFree(arguments);
  if (args.size() == 2 && args[0] == L"--check") return RunCheck(FullPath(args[1]));
  if (args.size() == 1 && args[0] != L"--check") return RunWindow(FullPath(args[0]));
  std::fprintf(stderr,
               "usage: KeyforgeExampleHost FILE           show FILE's key table in a window\n"
               "       KeyforgeExampleHost --check FILE   the same calls without a window\n");
  return 2;
}
