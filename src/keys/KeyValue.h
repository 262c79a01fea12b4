// The 16-bit key value used everywhere a key is stored, shown or handed to the host: the
// virtual-key code in the high byte, the modifier flags in the low byte.
#pragma once
#include <cstdint>

using KeyValue = uint16_t;

constexpr KeyValue KEYMOD_SHIFT = 0x01;
constexpr KeyValue KEYMOD_CTRL = 0x02;
constexpr KeyValue KEYMOD_ALT = 0x04;
constexpr KeyValue KEYMOD_MASK = KEYMOD_SHIFT | KEYMOD_CTRL | KEYMOD_ALT;

// A slot without a key. Every value of 0xFF00 or more counts as no key.
constexpr KeyValue KEY_NONE = 0xFF00;

// Virtual-key codes the logic refers to by name (the standard Win32 values).
namespace vk {
constexpr uint8_t Back = 0x08;
constexpr uint8_t Return = 0x0D;
constexpr uint8_t Shift = 0x10;
constexpr uint8_t Control = 0x11;
constexpr uint8_t Menu = 0x12;
constexpr uint8_t Capital = 0x14;
constexpr uint8_t Delete = 0x2E;
constexpr uint8_t Numpad0 = 0x60;
constexpr uint8_t F1 = 0x70;
constexpr uint8_t None = 0xFF;
}  // namespace vk

constexpr uint8_t KeyVk(uint32_t value) {
  return static_cast<uint8_t>((value >> 8) & 0xFF);
}
constexpr KeyValue MakeKey(uint8_t code, KeyValue mods = 0) {
  return static_cast<KeyValue>(code << 8 | mods);
}
// True for a real key; false for KEY_NONE and every value whose virtual-key byte is 0xFF.
constexpr bool HasKey(uint32_t value) {
  return KeyVk(value) != vk::None;
}
