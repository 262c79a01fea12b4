#include "KeyforgeTool.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>

#include "KeyforgeJson.h"
#include "config/KeyConfigFields.h"
#include "host/KeyforgeHelperApp.h"
#include "keys/KeyText.h"
#include "platform/file.h"
#include "platform/resource.h"
#include "resource.h"
#include "ui/KeySlots.h"

ConfigFile::ConfigFile(const std::string& utf8Path) : path(utf8Path) {
  std::u16string wide;
  nameOk = ExactWide(utf8Path, wide) && ConvertConfigPath(wide, name);
  Load();
}

void ConfigFile::Load() {
  if (nameOk) loaded = config.LoadFromFile(name, u"", &report);
}

std::string NameFault(const std::string& utf8Path) {
  std::u16string wide;
  if (!ExactWide(utf8Path, wide))
    return "the file name is not valid UTF-8; name the file in UTF-8 (or rename it)";
  return "the path does not fit 259 bytes or has no exact spelling in the system code page";
}

plat::ModuleHandle DialogResources() {
  static const plat::ModuleHandle module = plat::LoadLibraryW(
      CKeyforgeHelperApp::ResourceLibraryPath(plat::GetModulePath(nullptr)).c_str());
  return module;
}

std::string OptionLabel(size_t option) {
  plat::DialogTemplate page;
  if (!DialogResources() || !plat::LoadDialogTemplate(DialogResources(), IDD_SETTING_BASIC, page))
    return {};
  const plat::DialogItem* box = page.FindItem(kOptionBoxIds[option]);
  return box ? WideToUtf8(box->text) : std::string();
}

std::string SchemeName(int scheme) {
  if (!DialogResources()) return {};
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
  return WideToUtf8(text.substr(0, text.size() - 1)) + code;
}

int NeedLoaded(const ConfigFile& file) {
  if (!file.nameOk) return Fail(kExitUsage, file.path, NameFault(file.path));
  if (!file.report.opened) return Fail(kExitUsage, file.path, file.report.fault);
  if (!file.loaded)
    return Fail(kExitRefused, file.path,
                "does not load (" + file.report.fault + "); see keyforge check");
  return kExitDone;
}

int Fail(int code, const std::string& file, const std::string& message) {
  std::cerr << "keyforge: " << (file.empty() ? "" : Printable(file) + ": ") << message << "\n";
  return code;
}

size_t Utf8CharLength(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const unsigned c = byte(0);
  if (c < 0x80) return 1;
  const size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return 0;
  // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
  const unsigned low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
  const unsigned high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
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
    } else if (length == 0 || c < 0x20 || c == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out.append(text, i, length);
    }
    i += length ? length : 1;
  }
  return out;
}

bool ExactWide(const std::string& utf8, std::u16string& wide) {
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = Utf8CharLength(utf8, i);
    if (length == 0) return false;
    i += length;
  }
  wide = Utf8ToWide(utf8);
  return true;
}

void WriteJson(const Json& value, std::ostream& out) {
  out << value.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Null when the name is not UTF-8 (`fault` says so) or the file does not open.
FileHandle OpenNamed(const std::string& utf8Name, const char* mode, std::string& fault) {
  std::u16string wide;
  if (!ExactWide(utf8Name, wide)) fault = NameFault(utf8Name);
  return FileHandle(fault.empty() ? plat::OpenFileW(wide.c_str(), mode) : nullptr, &std::fclose);
}

}  // namespace

std::string ReadNamedFile(const std::string& utf8Name, std::string& bytes) {
  std::string fault;
  const FileHandle file = OpenNamed(utf8Name, "rb", fault);
  if (!file) return fault.empty() ? "cannot read" : fault;
  bytes.clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
  return std::ferror(file.get()) ? "cannot read" : "";
}

std::string WriteNamedFile(const std::string& utf8Name, const std::string& bytes) {
  std::string fault;
  FileHandle file = OpenNamed(utf8Name, "wb", fault);
  if (!file) return fault.empty() ? "cannot write" : fault;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Closing flushes: a full disk may show only here.
  return written && std::fclose(file.release()) == 0 ? "" : "cannot write";
}
