// Layout of the 1150-byte runtime key table that the host applies in the game. All fields are
// little-endian; a key field holds 0 for a slot without a key.
#pragma once
#include <cstddef>
#include <cstdint>

namespace keytable {

constexpr size_t kSize = 1150;

constexpr size_t kTotalSize = 0;      // 4: always 1150
constexpr size_t kFlags = 4;          // 4: option bits 0-5, master switch bit 31
constexpr size_t kHeroSkillKeys = 8;  // 6 x 2
constexpr size_t kItemKeys = 20;      // 6 x 2, slots of NUM7, NUM8, NUM4, NUM5, NUM1, NUM2
constexpr size_t kShowFBlood = 32;    // 2
constexpr size_t kShowEBlood = 34;    // 2
constexpr size_t kQuickChatSet = 36;  // 1: 0 = Alt+1..Alt+8, 1 = Alt+F1..Alt+F8
constexpr size_t kHotKeys = 40;       // 5 x 4: Dest low, Src high
constexpr size_t kComboKey = 80;      // 2 x 4: Key_A | Key_B << 16, Key_C | Key_D << 16
constexpr size_t kMessages = 112;     // 1024: the eight messages, each ending in a zero
constexpr size_t kMessageArea = 1024;
constexpr size_t kMouseKeys = 1136;     // 3 x 2: wheel up, middle button, wheel down
constexpr size_t kWinLockMouse = 1142;  // 2
constexpr size_t kHotkeyContrl = 1144;  // 2
constexpr size_t kQuickChatKey = 1148;  // 2

// Each message takes at most this many bytes, its zero included.
constexpr size_t kMessageMax = 42;

constexpr uint32_t kFlagDisableLWin = 0x01;
constexpr uint32_t kFlagLockMouse = 0x02;
constexpr uint32_t kFlagShowFBlood = 0x04;
constexpr uint32_t kFlagShowEBlood = 0x08;
constexpr uint32_t kFlagViewNoDrag = 0x10;
constexpr uint32_t kFlagStartJSQ = 0x20;
constexpr uint32_t kFlagEnable = 0x80000000;

inline uint16_t Read16(const unsigned char* table, size_t offset) {
  return static_cast<uint16_t>(table[offset] | table[offset + 1] << 8);
}
inline uint32_t Read32(const unsigned char* table, size_t offset) {
  return Read16(table, offset) | static_cast<uint32_t>(Read16(table, offset + 2)) << 16;
}
inline void Write16(unsigned char* table, size_t offset, uint32_t value) {
  table[offset] = static_cast<unsigned char>(value & 0xFF);
  table[offset + 1] = static_cast<unsigned char>(value >> 8 & 0xFF);
}
inline void Write32(unsigned char* table, size_t offset, uint32_t value) {
  Write16(table, offset, value & 0xFFFF);
  Write16(table, offset + 2, value >> 16);
}

}  // namespace keytable
