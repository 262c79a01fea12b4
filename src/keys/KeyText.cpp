/*
 * Turns key values and key presses into display text and converts strings between UTF-16 and
 * UTF-8. Both text builders put the modifier prefixes before the name that GetVirtualKeyName
 * supplies.
 */
#include "keys/KeyText.h"

#include "platform/codepage.h"

namespace {

constexpr char16_t kCtrlPrefix[] = u"CTRL + ";
constexpr char16_t kAltPrefix[] = u"Alt + ";
constexpr char16_t kShiftPrefix[] = u"SHIFT + ";

}  // namespace

bool GetHotKeyText(std::u16string& text, KeyValue value) {
  text.clear();
  std::u16string name;
  if (!GetVirtualKeyName(KeyVk(value), name)) return false;
  // The prefix order is fixed, whatever the order of the bits.
  if (value & KEYMOD_CTRL) text += kCtrlPrefix;
  if (value & KEYMOD_ALT) text += kAltPrefix;
  if (value & KEYMOD_SHIFT) text += kShiftPrefix;
  text += name;
  return true;
}

CapturedKey ComposeCapturedKey(unsigned code, bool ctrlDown, bool altDown) {
  CapturedKey key;
  // Code 0x51 with both modifiers held gives 0x5106. The cast keeps just the low byte of the code,
  // and the Shift flag is not set here.
  key.value =
      MakeKey(static_cast<uint8_t>(code),
              static_cast<KeyValue>((ctrlDown ? KEYMOD_CTRL : 0) | (altDown ? KEYMOD_ALT : 0)));
  if (ctrlDown) key.prefix += kCtrlPrefix;
  if (altDown) key.prefix += kAltPrefix;
  key.text = key.prefix;
  std::u16string name;
  if (GetVirtualKeyName(code, name)) key.text += name;
  // Tested on the code alone, so Ctrl + Backspace clears as well.
  key.isClear = code == vk::Back || code == vk::Delete;
  key.isModifierOnly = code == vk::Control || code == vk::Menu;
  return key;
}

// Passing c_str() ends the input at its first zero character.
std::string WideToUtf8(const std::u16string& wide) {
  return plat::WideToMultiByte(plat::kCodePageUtf8, wide.c_str()).value_or(std::string());
}

std::u16string Utf8ToWide(const std::string& utf8) {
  return plat::MultiByteToWide(plat::kCodePageUtf8, 0, utf8.c_str()).value_or(std::u16string());
}
