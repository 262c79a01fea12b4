#include "KeyforgeTool.h"

#include <cstdio>
#include <iostream>
#include <iterator>

#include "keys/KeyText.h"

const char* const kSchemeNames[CKeyConfig::kSchemes] = {"第一套方案", "第二套方案", "第三套方案"};
const char* const kMouseSlotNames[CKeyConfig::kMouseSlots] = {"wheel up", "middle button",
                                                              "wheel down"};

ConfigFile::ConfigFile(const std::string& utf8Path) : path(utf8Path) {
  nameOk = ConvertConfigPath(Utf8ToWide(utf8Path), name);
  if (nameOk) loaded = config.LoadFromFile(name, u"", &report);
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

int Fail(int code, const std::string& file, const std::string& message) {
  std::cerr << "keyforge: " << (file.empty() ? "" : file + ": ") << message << "\n";
  return code;
}
