#include "KeyforgeTool.h"

#include <cstdio>
#include <iostream>
#include <iterator>

#include "config/KeyConfigFields.h"
#include "host/KeyforgeHelperApp.h"
#include "keys/KeyText.h"
#include "platform/resource.h"
#include "resource.h"
#include "ui/KeySlots.h"

const char* const kToggleWords[kToggleCount] = {"own health bars", "enemy health bars",
                                                "remapping on/off", "mouse lock in window mode",
                                                "quick chat"};
const char* const kMouseSlotNames[CKeyConfig::kMouseSlots] = {"wheel up", "middle button",
                                                              "wheel down"};

ConfigFile::ConfigFile(const std::string& utf8Path) : path(utf8Path) {
  nameOk = ConvertConfigPath(Utf8ToWide(utf8Path), name);
  if (nameOk) loaded = config.LoadFromFile(name, u"", &report);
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
  if (!file.nameOk) return Fail(kExitUsage, file.path, "the path cannot be named exactly");
  if (!file.report.opened) return Fail(kExitUsage, file.path, "cannot open the file");
  if (!file.loaded)
    return Fail(kExitRefused, file.path,
                "does not load (" + file.report.fault + "); see keyforge check");
  return kExitDone;
}

int Fail(int code, const std::string& file, const std::string& message) {
  std::cerr << "keyforge: " << (file.empty() ? "" : file + ": ") << message << "\n";
  return code;
}
