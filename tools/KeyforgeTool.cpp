/*
 * Gives the commands their common ground: loading a key file, wording keys and faults, escaping
 * text for the terminal, and reading and writing files with every failure reported. A path goes
 * from UTF-8 to UTF-16 to the narrow name before the load, and NeedLoaded later turns the state
 * left by those steps into an exit code. Faults end in Fail, which escapes them through Printable
 * and hands the code back for the caller to return. CheckedStandardOutput sits between std::cout
 * and its real buffer, and its Finish must run before it is destroyed, since the verdict on lost
 * output is given there.
 */
#include "KeyforgeTool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>

#include "KeyforgeJson.h"
#include "config/KeyConfigFields.h"
#include "host/KeyforgeHelperApp.h"
#include "keys/KeyParse.h"
#include "keys/KeyText.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/resource.h"
#include "platform/utf8.h"
#include "platform/widefile.h"
#include "resource.h"
#include "ui/KeySlots.h"

// When either conversion fails nothing is loaded: `loaded` stays false and `report` keeps its
// initial state, so nameOk has to be looked at before the report.
ConfigFile::ConfigFile(const std::string& utf8Path) : path(utf8Path) {
  std::u16string wide;
  nameOk = ExactWide(utf8Path, wide) && ConvertConfigPath(wide, name);
  Load();
}

void ConfigFile::Load() {
  if (nameOk) loaded = LoadKeyFile(config, name, u"", &report);
}

// Repeats the first conversion to learn which step failed. Call it only after a failure, because a
// good name would get the second text.
std::string NameFault(const std::string& utf8Path) {
  std::u16string wide;
  if (!ExactWide(utf8Path, wide))
    return "the file name is not valid UTF-8; name the file in UTF-8 (or rename it)";
  return "the path does not fit 259 bytes or has no exact spelling in the system code page";
}

plat::ModuleHandle DialogResources() {
  // The static keeps the first result, a null one included, so a library that appears later in the
  // run is not picked up.
  static const plat::ModuleHandle module = plat::LoadLibraryW(
      CKeyforgeHelperApp::ResourceLibraryPath(plat::GetModulePath(nullptr)).c_str());
  return module;
}

std::string OptionLabel(size_t option) {
  plat::DialogTemplate page;
  if (!DialogResources() || !plat::LoadDialogTemplate(DialogResources(), IDD_SETTING_BASIC, page))
    return {};
  const plat::DialogItem* box = page.FindItem(kOptionFields[option].box);
  return box ? WideToUtf8(box->text) : std::string();
}

std::string SchemeName(int scheme) {
  if (!DialogResources()) return {};
  // Relies on the scheme names having consecutive ids: scheme 0 is IDS_SCHEME_1, scheme 2 is
  // IDS_SCHEME_1 + 2.
  return WideToUtf8(plat::LoadResourceString(DialogResources(), IDS_SCHEME_1 + scheme));
}

std::string KeyLabel(uint32_t key) {
  if (!HasKey(key)) return "-";
  std::u16string text;
  if (GetHotKeyText(text, static_cast<KeyValue>(key))) return WideToUtf8(text);
  // No name: the modifier prefix as GetHotKeyText writes it (here before the name "A"), then
  // the code.
  GetHotKeyText(text, static_cast<KeyValue>(0x4100 | (key & KEYMOD_MASK)));
  char code[24];
  std::snprintf(code, sizeof code, "(code 0x%02X)", KeyVk(key));
  // Drops the one-letter name "A" and keeps the prefix: for CTRL with code 0x7C, "CTRL + A"
  // becomes "CTRL + " and then "CTRL + (code 0x7C)".
  return WideToUtf8(text.substr(0, text.size() - 1)) + code;
}

bool SettableKey(const std::string& text, KeyValue& key, std::string& why) {
  // Shift is tested before the no-key case, so a value with Shift and no key is refused, not
  // turned into KEY_NONE. On a refusal `key` is left as it came.
  if (key & KEYMOD_SHIFT) {
    why = "\"" + text + "\": Shift is a key of its own here; as a modifier the file would drop it";
    return false;
  }
  // Every value whose virtual-key byte is 0xFF is stored as the one value of no key.
  if (!HasKey(key)) key = KEY_NONE;
  return true;
}

bool ReadKey(const std::string& text, KeyValue& key, std::string& why) {
  if (ParseKeyText(text, key)) return SettableKey(text, key, why);
  why = "\"" + text + "\" is not a key";
  return false;
}

// The tests follow the order of the load, so the earliest cause is the one reported. A name or
// open failure gives kExitUsage, bad contents kExitRefused.
int NeedLoaded(const ConfigFile& file) {
  if (!file.nameOk) return Fail(kExitUsage, file.path, NameFault(file.path));
  if (!file.report.opened) return Fail(kExitUsage, file.path, file.report.fault);
  if (!file.loaded)
    return Fail(kExitRefused, file.path,
                "does not load (" + file.report.fault + "); see keyforge check");
  return kExitDone;
}

int Fail(int code, const std::string& file, const std::string& message) {
  std::cerr << "keyforge: " << (file.empty() ? "" : Printable(file) + ": ") << Printable(message)
            << "\n";
  return code;
}

size_t Utf8CharLength(const std::string& text, size_t at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
  // The end of the text counts as length 1, and testing it first keeps bytes[0] from being read
  // there.
  if (at >= text.size() || bytes[0] < 0x80) return 1;
  unsigned codePoint = 0;
  return plat::DecodeUtf8Sequence(bytes, text.size() - at, codePoint);
}

bool IsFFFEOrFFFF(const std::string& text, size_t at) {
  return text.compare(at, 2, "\xEF\xBF") == 0 && at + 2 < text.size() &&
         static_cast<unsigned char>(text[at + 2]) >= 0xBE;
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8CharLength(text, i);
    // A length of 0 has to end the loop, as `i` would otherwise stand still.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Printable(const std::string& text) {
  std::string out;
  char escape[8];
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = Utf8CharLength(text, i);
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(text[i + 1]));
      out += escape;
    } else if (IsFFFEOrFFFF(text, i)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xBE ? "\\uFFFE" : "\\uFFFF";
    } else if (length == 0 || c < 0x20 || c == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    } else if (c == '\\') {
      // Doubling the backslash keeps escapes distinct from file text: a literal \x41 in the file
      // shows as \\x41.
      out += "\\\\";
    } else {
      out.append(text, i, length);
    }
    // A byte that starts no character is skipped alone, so a good character right after it is
    // still shown.
    i += length ? length : 1;
  }
  return out;
}

// The check comes before the conversion, and `wide` is left untouched when it fails.
bool ExactWide(const std::string& utf8, std::u16string& wide) {
  if (!IsUtf8(utf8)) return false;
  wide = Utf8ToWide(utf8);
  return true;
}

void WriteJson(const Json& value, std::ostream& out) {
  // With `replace`, bytes that are not UTF-8 become U+FFFD; the library's default handler would
  // throw instead. Other non-ASCII text is written unescaped.
  out << value.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

// After a failure `bytes` may hold the part read so far, so the returned text must be checked
// before they are used.
std::string ReadInputFile(const std::string& utf8Name, size_t limit, plat::ReadSource source,
                          std::string& bytes) {
  bytes.clear();
  std::u16string wide;
  if (!ExactWide(utf8Name, wide)) return NameFault(utf8Name);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::OpenFileForRead(wide.c_str(), source),
                                                       &std::fclose);
  if (!file) return "cannot open the file: " + FileErrorText(plat::GetLastError());
  // A regular file says its size before anything is read; a pipe is read up to one byte past
  // the limit.
  const long long length = plat::FileLength(file.get());
  const auto tooLarge = [&](const std::string& size) {
    return "the file has " + size + " bytes; at most " + std::to_string(limit) + " are read";
  };
  if (length > static_cast<long long>(limit)) return tooLarge(std::to_string(length));
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    // Tested before the append, so `bytes` never exceeds the limit, while exactly `limit` bytes
    // pass. It also catches a regular file that grew after its size was taken.
    if (bytes.size() + n > limit) return tooLarge("more than " + std::to_string(limit));
    bytes.append(buffer, n);
  }
  // fread gives 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(file.get()))
    return "cannot read the file: " + FileErrorText(plat::GetLastError());
  return "";
}

std::string WriteFailureText() {
  // Has to be read before any other platform call can replace the error of the failed save.
  const unsigned error = plat::GetLastError();
  if (error == plat::kErrorAccessDenied)
    return "access denied (the file is read-only, or the file or its folder may not be written, "
           "or its owner cannot be kept)";
  if (error == plat::kErrorDiskFull) return "the disk is full";
  return WideToUtf8(plat::FormatErrorMessage(error));
}

int WriteOutputFile(const ConfigFile& source, const std::string& utf8Name,
                    const std::string& bytes) {
  std::u16string wide, sourceWide;
  if (!ExactWide(utf8Name, wide)) return Fail(kExitUsage, utf8Name, NameFault(utf8Name));
  // This must precede the write, which would otherwise replace the key file with the command's
  // output.
  if (ExactWide(source.path, sourceWide) && plat::IsSameFile(wide.c_str(), sourceWide.c_str()))
    return Fail(kExitUsage, utf8Name,
                "is the key file being read (or a link to it); nothing was written");
  if (!plat::WriteFileAtomically(wide.c_str(), bytes.data(), bytes.size()))
    return Fail(kExitUsage, utf8Name,
                "cannot write the file: " + WriteFailureText() + "; it is as it was");
  return kExitDone;
}

CheckedStandardOutput::CheckedStandardOutput() : inner_(std::cout.rdbuf(this)) {}

CheckedStandardOutput::~CheckedStandardOutput() {
  // Without this std::cout would keep a pointer to a destroyed buffer. Setting a buffer also
  // clears the stream's error state.
  std::cout.rdbuf(inner_);
}

int CheckedStandardOutput::Finish(int code) {
  // Buffered bytes may fail only when they are pushed out, so the flush comes before the verdict.
  std::cout.flush();
  if (!failed_ && std::cout) return code;
  Fail(kExitUsage, "",
       "cannot write to standard output: " +
           std::string(error_ ? std::strerror(error_) : "the output was refused") +
           "; what was written is incomplete");
  return kExitUsage;
}

// No put area is set up, so single characters written to the stream arrive here one by one. An eof
// argument carries no character and counts as success.
CheckedStandardOutput::int_type CheckedStandardOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  errno = 0;
  const int_type written = inner_->sputc(traits_type::to_char_type(c));
  if (traits_type::eq_int_type(written, traits_type::eof())) Note();
  return written;
}

std::streamsize CheckedStandardOutput::xsputn(const char* text, std::streamsize n) {
  // Cleared so that an old errno is not taken for the cause. If the inner buffer fails without
  // setting it, error_ stays 0 and Finish says the output was refused.
  errno = 0;
  const std::streamsize written = inner_->sputn(text, n);
  if (written != n) Note();
  return written;
}

int CheckedStandardOutput::sync() {
  errno = 0;
  const int result = inner_->pubsync();
  if (result != 0) Note();
  return result;
}

// Keeps the first failure only, as later ones may just follow from it. Call it straight after the
// failed write, while errno still belongs to that write.
void CheckedStandardOutput::Note() {
  if (failed_) return;
  failed_ = true;
  error_ = errno;
}
