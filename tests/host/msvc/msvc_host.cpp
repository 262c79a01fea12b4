// A host built the way the platform client is built: the MSVC C++ ABI (clang for
// i686-pc-windows-msvc, linked by lld), without a C runtime, importing kernel32 only, with its
// own declaration of the module's interface. It loads KeyforgeHelper.dll and calls every
// operation on a copy of examples/player-letters.xml, checking each result, that the stack
// pointer is the same after each call as before it (a wrong calling convention leaves it off),
// and the key table the module hands it. Exit code 0 when every check holds.
//   kf_msvchost.exe [MODULE EXAMPLE]   MODULE: the DLL to load (default: the build's), EXAMPLE:
//                                      the key file to copy (default: the repository's)

typedef unsigned int Size;
typedef void* Handle;

extern "C" {
__declspec(dllimport) int __stdcall CopyFileW(const wchar_t* from, const wchar_t* to,
                                              int failIfExists);
__declspec(dllimport) Handle
    __stdcall CreateThread(void* security, Size stack, unsigned long(__stdcall* start)(void*),
                           void* parameter, unsigned long flags, unsigned long* id);
__declspec(dllimport) void __stdcall ExitProcess(unsigned code);
__declspec(dllimport) const wchar_t* __stdcall GetCommandLineW();
__declspec(dllimport) unsigned long __stdcall GetCurrentProcessId();
__declspec(dllimport) void* __stdcall GetProcAddress(Handle module, const char* name);
__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) Handle __stdcall LoadLibraryW(const wchar_t* path);
__declspec(dllimport) void __stdcall Sleep(unsigned long milliseconds);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);

// The compiler may call these for copies and clears; there is no C runtime to supply them. The
// volatile pointers keep it from turning the loops back into calls of themselves.
void* memset(void* dest, int value, Size count) {
  volatile unsigned char* out = static_cast<unsigned char*>(dest);
  while (count--) *out++ = static_cast<unsigned char>(value);
  return dest;
}
void* memcpy(void* dest, const void* src, Size count) {
  volatile unsigned char* out = static_cast<unsigned char*>(dest);
  const unsigned char* in = static_cast<const unsigned char*>(src);
  while (count--) *out++ = *in++;
  return dest;
}
}

// The module's interface as this host sees it: eleven pure virtual functions in slot order, no
// virtual destructor. Member functions use thiscall, as MSVC's do.
class IKeyforgeHelper {
 public:
  virtual bool LoadUserConfig(const wchar_t* configPath, const wchar_t* profilePath) = 0;
  virtual bool ShowSettingDialog(int* saved, unsigned int saveStamp) = 0;
  virtual bool GetKeyTable(unsigned char* table) = 0;
  virtual bool IsDisableLWin() = 0;
  virtual unsigned int GetLastSaveTime() = 0;
  virtual bool SetEnable(bool enable, unsigned int saveStamp) = 0;
  virtual bool IsViewNoDrag() = 0;
  virtual bool IsCapsLockUsed() = 0;
  virtual bool IsShiftUsed() = 0;
  virtual int ApplyKeyTable(const unsigned char* table, unsigned int saveStamp) = 0;
  virtual bool IsStartJSQ() = 0;
};
typedef IKeyforgeHelper*(__cdecl* GetKeyforgeHelperPtrFunc)();

namespace {

const Size kTableSize = 1150;
int g_failures = 0;

void Print(const char* text) {
  Size length = 0;
  while (text[length]) ++length;
  unsigned long written = 0;
  WriteFile(GetStdHandle(static_cast<unsigned long>(-11)), text, length, &written, nullptr);
}

// Numbers in hexadecimal (a decimal print would need the C runtime's 64-bit division helpers).
void PrintHex(unsigned value, bool negative = false) {
  char digits[12] = "-0x00000000";
  for (int i = 10; i >= 3; --i, value >>= 4) digits[i] = "0123456789ABCDEF"[value & 0xF];
  Print(negative ? digits : digits + 1);
}

void Check(bool holds, const char* what) {
  Print(holds ? "ok      " : "FAILED  ");
  Print(what);
  Print("\n");
  if (!holds) ++g_failures;
}

template <typename T>
void CheckEqual(T actual, T expected, const char* what) {
  Check(actual == expected, what);
  if (actual != expected) {
    Print("        got ");
    PrintHex(static_cast<unsigned>(actual));
    Print(", expected ");
    PrintHex(static_cast<unsigned>(expected));
    Print("\n");
  }
}

inline unsigned StackPointer() {
  unsigned sp;
  __asm__ volatile("movl %%esp, %0" : "=r"(sp) : : "memory");
  return sp;
}

// Makes one call and checks that the stack pointer is where it was: the callee removed exactly
// the arguments the caller expected it to remove.
template <typename Call>
auto Balanced(const char* name, Call call) -> decltype(call()) {
  const unsigned before = StackPointer();
  auto result = call();
  const unsigned after = StackPointer();
  if (before != after) {
    Print("FAILED  stack pointer moved by ");
    PrintHex(after > before ? after - before : before - after, after < before);
    Print(" bytes across ");
    Print(name);
    Print("\n");
    ++g_failures;
  }
  return result;
}

unsigned Read16(const unsigned char* table, Size offset) {
  return table[offset] | table[offset + 1] << 8;
}
unsigned Read32(const unsigned char* table, Size offset) {
  return Read16(table, offset) | Read16(table, offset + 2) << 16;
}

// Presses OK in the settings dialog once it shows: a thread of this process, through user32's
// own functions (looked up, not imported).
unsigned long __stdcall PressOk(void*) {
  Handle user32 = LoadLibraryW(L"user32.dll");
  typedef Handle(__stdcall * FindWindowExWFunc)(Handle, Handle, const wchar_t*, const wchar_t*);
  typedef unsigned long(__stdcall * GetWindowThreadProcessIdFunc)(Handle, unsigned long*);
  typedef Handle(__stdcall * GetDlgItemFunc)(Handle, int);
  typedef int(__stdcall * PostMessageWFunc)(Handle, unsigned, unsigned, long);
  auto findWindow = reinterpret_cast<FindWindowExWFunc>(GetProcAddress(user32, "FindWindowExW"));
  auto windowProcess = reinterpret_cast<GetWindowThreadProcessIdFunc>(
      GetProcAddress(user32, "GetWindowThreadProcessId"));
  auto dialogItem = reinterpret_cast<GetDlgItemFunc>(GetProcAddress(user32, "GetDlgItem"));
  auto postMessage = reinterpret_cast<PostMessageWFunc>(GetProcAddress(user32, "PostMessageW"));
  const unsigned kCommand = 0x0111, kOk = 1;
  for (int tries = 0; tries < 1200; ++tries) {
    for (Handle window = findWindow(nullptr, nullptr, L"#32770", nullptr); window;
         window = findWindow(nullptr, window, L"#32770", nullptr)) {
      unsigned long process = 0;
      windowProcess(window, &process);
      Handle ok = dialogItem(window, kOk);
      if (process != GetCurrentProcessId() || !ok) continue;
      Sleep(300);  // let the dialog finish showing
      postMessage(window, kCommand, kOk, reinterpret_cast<long>(ok));
      return 0;
    }
    Sleep(100);
  }
  return 1;
}

// The next argument of the command line into `out` (quotes removed, cut to `capacity` - 1
// characters); false when there is none. Options ("--gtest_brief=1", which the test runner gives
// every program it runs) are passed over without touching `out`.
bool NextArgument(const wchar_t*& cursor, wchar_t* out, Size capacity) {
  for (;;) {
    while (*cursor == L' ' || *cursor == L'\t') ++cursor;
    if (!*cursor) return false;
    if (cursor[0] != L'-' || cursor[1] != L'-') break;
    while (*cursor && *cursor != L' ' && *cursor != L'\t') ++cursor;
  }
  bool quoted = false;
  Size length = 0;
  for (; *cursor && (quoted || (*cursor != L' ' && *cursor != L'\t')); ++cursor) {
    if (*cursor == L'"')
      quoted = !quoted;
    else if (length + 1 < capacity)
      out[length++] = *cursor;
  }
  out[length] = 0;
  return true;
}

const wchar_t* const kConfig = L"msvc-host-keys.xml";
const wchar_t* const kProfile = L"msvc-host-profile.ini";

void CheckStamp(IKeyforgeHelper* helper, unsigned stamp, const char* what) {
  CheckEqual(Balanced("GetLastSaveTime", [&] { return helper->GetLastSaveTime(); }), stamp, what);
}

// Loads the key file and checks the save stamp it holds.
void CheckLoad(IKeyforgeHelper* helper, unsigned stamp, const char* what) {
  Check(Balanced("LoadUserConfig", [&] { return helper->LoadUserConfig(kConfig, kProfile); }),
        what);
  CheckStamp(helper, stamp, "GetLastSaveTime is the file's stamp");
}

void CheckTable(IKeyforgeHelper* helper, unsigned flags, unsigned heroKey0, const char* what) {
  unsigned char table[kTableSize];
  memset(table, 0xCC, sizeof(table));
  Print("-- key table: ");
  Print(what);
  Print("\n");
  Check(Balanced("GetKeyTable", [&] { return helper->GetKeyTable(table); }), "GetKeyTable");
  CheckEqual(Read32(table, 0), 1150u, "table size field");
  CheckEqual(Read32(table, 4), flags, "option and switch flags");
  static const unsigned kHeroKeys[6] = {0, 0x5700, 0x4500, 0x5200, 0x5400, 0x5900};
  CheckEqual(Read16(table, 8), heroKey0, "hero skill key 0");
  for (int slot = 1; slot < 6; ++slot)
    CheckEqual(Read16(table, 8 + 2 * slot), kHeroKeys[slot], "hero skill key 1-5");
  static const unsigned char kFirstMessage[] = {0xE9, 0x9B, 0x86, 0xE5, 0x90,
                                                0x88, 0xEF, 0xBC, 0x81, 0};
  bool same = true;
  for (Size i = 0; i < sizeof(kFirstMessage); ++i)
    same = same && table[112 + i] == kFirstMessage[i];
  Check(same, "first quick-chat message, UTF-8 and ended by a zero");
  CheckEqual(Read16(table, 1148), 0x1300u, "quick-chat key");
}

void Run() {
  static wchar_t program[1024], modulePath[1024] = KF_MODULE_PATH, example[1024] = KF_EXAMPLE_PATH;
  const wchar_t* cursor = GetCommandLineW();
  NextArgument(cursor, program, 1024);
  if (NextArgument(cursor, modulePath, 1024)) NextArgument(cursor, example, 1024);
  Check(CopyFileW(example, kConfig, 0) != 0, "copy of examples/player-letters.xml");
  Handle module = LoadLibraryW(modulePath);
  Check(module != nullptr, "LoadLibraryW KeyforgeHelper.dll");
  if (!module) return;
  auto get =
      reinterpret_cast<GetKeyforgeHelperPtrFunc>(GetProcAddress(module, "GetKeyforgeHelperPtr"));
  Check(get != nullptr, "export GetKeyforgeHelperPtr");
  if (!get) return;
  IKeyforgeHelper* helper = Balanced("GetKeyforgeHelperPtr", [&] { return get(); });
  Check(helper != nullptr, "GetKeyforgeHelperPtr gives the interface");
  if (!helper) return;
  Check(Balanced("GetKeyforgeHelperPtr", [&] { return get(); }) == helper,
        "the same object on the second call");

  Print("-- the file as loaded\n");
  CheckLoad(helper, 1300000000u, "LoadUserConfig");
  Check(Balanced("IsDisableLWin", [&] { return helper->IsDisableLWin(); }), "IsDisableLWin");
  Check(!Balanced("IsViewNoDrag", [&] { return helper->IsViewNoDrag(); }), "IsViewNoDrag is off");
  Check(!Balanced("IsStartJSQ", [&] { return helper->IsStartJSQ(); }), "IsStartJSQ is off");
  Check(Balanced("IsCapsLockUsed", [&] { return helper->IsCapsLockUsed(); }),
        "IsCapsLockUsed (a hotkey's source)");
  Check(Balanced("IsShiftUsed", [&] { return helper->IsShiftUsed(); }),
        "IsShiftUsed (the wheel-down key)");
  CheckTable(helper, 0x8000000Fu, 0x5100, "as loaded");

  Print("-- switching remapping off and on\n");
  Check(Balanced("SetEnable", [&] { return helper->SetEnable(false, 1300000100u); }),
        "SetEnable(false) changes and saves");
  CheckStamp(helper, 1300000100u, "GetLastSaveTime after SetEnable");
  Check(!Balanced("SetEnable", [&] { return helper->SetEnable(false, 1300000150u); }),
        "SetEnable(false) again changes nothing");
  CheckTable(helper, 0x0000000Fu, 0x5100, "remapping off");
  unsigned char table[kTableSize];
  Balanced("GetKeyTable", [&] { return helper->GetKeyTable(table); });
  CheckEqual(Balanced("ApplyKeyTable", [&] { return helper->ApplyKeyTable(table, 1300000160u); }),
             -1, "ApplyKeyTable with remapping off");
  Check(Balanced("SetEnable", [&] { return helper->SetEnable(true, 1300000200u); }),
        "SetEnable(true)");

  Print("-- a key changed in the table\n");
  Balanced("GetKeyTable", [&] { return helper->GetKeyTable(table); });
  table[8] = 0x00;
  table[9] = 0x5A;  // hero skill key 0: Z
  CheckEqual(Balanced("ApplyKeyTable", [&] { return helper->ApplyKeyTable(table, 1300000300u); }),
             2, "ApplyKeyTable takes and saves the new key");
  CheckStamp(helper, 1300000300u, "GetLastSaveTime after ApplyKeyTable");
  CheckEqual(Balanced("ApplyKeyTable", [&] { return helper->ApplyKeyTable(table, 1300000350u); }),
             1, "ApplyKeyTable of the same table takes nothing");
  CheckEqual(Balanced("ApplyKeyTable", [&] { return helper->ApplyKeyTable(nullptr, 1300000360u); }),
             0, "ApplyKeyTable refuses no table");
  CheckTable(helper, 0x8000000Fu, 0x5A00, "after ApplyKeyTable");

  Print("-- the settings dialog, confirmed with OK\n");
  unsigned long thread = 0;
  Check(CreateThread(nullptr, 0, PressOk, nullptr, 0, &thread) != nullptr, "CreateThread");
  int saved = 0;
  Check(
      Balanced("ShowSettingDialog", [&] { return helper->ShowSettingDialog(&saved, 1300000400u); }),
      "ShowSettingDialog ends with OK");
  CheckEqual(saved, 1, "the dialog saved the file");
  CheckStamp(helper, 1300000400u, "GetLastSaveTime after the dialog");

  Print("-- the saved file, loaded again\n");
  CheckLoad(helper, 1300000400u, "LoadUserConfig of the saved file");
  CheckTable(helper, 0x8000000Fu, 0x5A00, "reloaded");
}

}  // namespace

extern "C" void mainCRTStartup() {
  Run();
  Print(g_failures ? "msvc host: FAILED\n" : "msvc host: every check holds\n");
  ExitProcess(g_failures ? 1 : 0);
}
