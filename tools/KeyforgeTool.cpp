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

namespace {

// The resource library that the module loads for this program, loaded once; null when the
// tool has no lang folder beside it.
plat::ModuleHandle DialogResources() {
  static const plat::ModuleHandle module = plat::LoadLibraryW(
      CKeyforgeHelperApp::ResourceLibraryPath(plat::GetModulePath(nullptr)).c_str());
  return module;
}

}  // namespace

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

std::string DescribeKeyUse(const CKeyConfig& config, const KeyConflict& conflict) {
  const std::string slot = std::to_string(conflict.slot);
  switch (conflict.use) {
    case KeyUse::None:
      return "free";
    case KeyUse::NoKey:
      return "not a key";
    case KeyUse::Reserved:
      return "Backspace, Delete and Enter are never bound";
    case KeyUse::HeroSkill:
      return "already the hero skill key " + slot;
    case KeyUse::Item:
      return "already the item key of slot " + KeyLabel(static_cast<uint32_t>(conflict.slot) << 8);
    case KeyUse::HotKeyDest:
      return "already the key of free remap " + slot;
    case KeyUse::ComboKeyD:
      return "already the combination key (Key_D)";
    case KeyUse::NumComboPreset: {
      std::string keys;
      for (KeyValue key : config.m_wNumComboPreset[conflict.slot])
        keys += (keys.empty() ? "" : ", ") + KeyLabel(key);
      return "one of the keys of keypad preset " + slot + " (" + keys + ")";
    }
    case KeyUse::MouseKey:
      return std::string("already the mouse key ") + kMouseSlotNames[conflict.slot] +
             " (a key a mouse slot holds triggers nothing else)";
    case KeyUse::QuickChatSet:
      return conflict.slot == 0 ? "one of the quick-chat keys Alt + 1 to Alt + 8"
                                : "one of the quick-chat keys Alt + F1 to Alt + F8";
    default: {
      // The toggle uses follow the order of the toggle table.
      const size_t toggle =
          static_cast<size_t>(conflict.use) - static_cast<size_t>(KeyUse::ShowFBlood);
      if (toggle < std::size(kToggleFields))
        return std::string("already the toggle hotkey ") + kToggleFields[toggle].element + " (" +
               kToggleWords[toggle] + ")";
      return "in use";
    }
  }
}

int Fail(int code, const std::string& file, const std::string& message) {
  std::cerr << "keyforge: " << (file.empty() ? "" : file + ": ") << message << "\n";
  return code;
}
