/*
 * Turns key values, option rows and scheme numbers into text, and typed key text into checked key
 * values. The option and scheme labels come from the library behind DialogResources, which is
 * loaded on the first call and kept; a failed load is kept too, so those labels then stay empty
 * for the whole run. Key labels do not need that library.
 */
#include "KeyforgeWords.h"

#include <cstdio>

#include "host/KeyforgeHelperApp.h"
#include "keys/KeyParse.h"
#include "keys/KeyText.h"
#include "platform/resource.h"
#include "resource.h"
#include "ui/KeySlots.h"

plat::ModuleHandle DialogResources() {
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
  // Relies on consecutive string ids: scheme 2 reads IDS_SCHEME_1 + 2.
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
  // For Ctrl with code 0x7C, text is "CTRL + A" here; cutting the last character leaves "CTRL + ",
  // and the result is "CTRL + (code 0x7C)".
  return WideToUtf8(text.substr(0, text.size() - 1)) + code;
}

bool SettableKey(const std::string& text, KeyValue& key, std::string& why) {
  // Tested before the no-key case, so a Shift bit is refused even with a virtual-key byte of 0xFF.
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
