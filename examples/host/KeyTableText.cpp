/*
 * Turns the 1150-byte runtime key table into aligned lines of text. DescribeKeyTable walks the
 * table in offset order; the field helpers read little-endian values and pass each key through
 * KeyText, which adds the modifiers to the name from VirtualKeyName. Line then puts offset, size,
 * field name and value into columns. Nothing here writes to the table or keeps state between
 * calls.
 */
#define _CRT_SECURE_NO_WARNINGS  // sprintf into buffers sized for what they get
#include "KeyTableText.h"

#include <cstdio>

#include "KeyforgeKeyTable.h"

namespace {

struct NamedKey {
  unsigned int vk;
  const char* name;
};

// Names of the virtual keys that are not a letter, a digit, a keypad digit or a function key.
const NamedKey kNamedKeys[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},      {0x0D, "Enter"},       {0x10, "Shift"},
    {0x11, "Ctrl"},      {0x12, "Alt"},      {0x13, "Pause"},       {0x14, "Caps Lock"},
    {0x1B, "Esc"},       {0x20, "Space"},    {0x21, "Page Up"},     {0x22, "Page Down"},
    {0x23, "End"},       {0x24, "Home"},     {0x25, "Left"},        {0x26, "Up"},
    {0x27, "Right"},     {0x28, "Down"},     {0x2D, "Insert"},      {0x2E, "Delete"},
    {0x6A, "Num *"},     {0x6B, "Num +"},    {0x6D, "Num -"},       {0x6E, "Num ."},
    {0x6F, "Num /"},     {0x90, "Num Lock"}, {0x91, "Scroll Lock"}, {0xBA, ";"},
    {0xBB, "="},         {0xBC, ","},        {0xBD, "-"},           {0xBE, "."},
    {0xBF, "/"},         {0xC0, "`"},        {0xDB, "["},           {0xDC, "\\"},
    {0xDD, "]"},         {0xDE, "'"},
};

// The format must hold exactly one unsigned conversion, and its result must fit in 31 characters
// plus the ending 0.
std::string Format(const char* format, unsigned int value) {
  char text[32];
  std::sprintf(text, format, value);
  return text;
}

std::string VirtualKeyName(unsigned int vk) {
  // Virtual-key codes of digits and capital letters equal their ASCII codes, so 0x51 becomes "Q"
  // without a lookup.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
  if (vk >= 0x60 && vk <= 0x69) return Format("Num %u", vk - 0x60);
  // 0x74 gives 0x74 - 0x70 + 1 = 5, so "F5"; the range ends at 0x87, "F24".
  if (vk >= 0x70 && vk <= 0x87) return Format("F%u", vk - 0x70 + 1);
  for (size_t i = 0; i < sizeof(kNamedKeys) / sizeof(kNamedKeys[0]); ++i)
    if (kNamedKeys[i].vk == vk) return kNamedKeys[i].name;
  // A code without a name still shows its number, for example "VK 0x5B".
  return Format("VK 0x%02X", vk);
}

// One line: offset, size, the field's name, its value.
std::string Line(unsigned int offset, unsigned int size, const std::string& field,
                 const std::string& value) {
  // The fixed columns take 13 characters while offset and size have up to four digits, which
  // leaves 82 for the field name. The value is appended outside the buffer, so a message of any
  // length fits.
  char text[96];
  std::sprintf(text, "%4u  %4u  %-22s ", offset, size, field.c_str());
  return text + value;
}

// Shows the raw number as well as the words. It can call KeyText, defined further down, because
// the header declares it.
std::string KeyField(const unsigned char* table, unsigned int offset, const std::string& field) {
  const unsigned int key = KeyforgeTableRead16(table, offset);
  return Line(offset, 2, field, Format("0x%04X  ", key) + KeyText(key));
}

// A 32-bit field of two keys: low half first.
std::string KeyPairField(const unsigned char* table, unsigned int offset, const std::string& field,
                         const char* low, const char* high) {
  // A pair of 0x74005106 splits into the low key 0x5106, "Ctrl + Alt + Q", and the high key
  // 0x7400, "F5".
  const unsigned int pair = KeyforgeTableRead32(table, offset);
  return Line(
      offset, 4, field,
      Format("0x%08X  ", pair) + low + KeyText(pair & 0xFFFF) + ", " + high + KeyText(pair >> 16));
}

// A quick-chat message as it stands in the table: printable ASCII and UTF-8 as they are,
// control bytes as \xNN.
std::string Message(const unsigned char* text, unsigned int length) {
  std::string out = "\"";
  for (unsigned int i = 0; i < length; ++i) {
    // The quote and the backslash are escaped too, as \x22 and \x5C, so the closing quote and the
    // escapes stay unambiguous. The bytes are unsigned, so UTF-8 bytes from 0x80 up fail these
    // tests and pass through.
    if (text[i] < 0x20 || text[i] == 0x7F || text[i] == '"' || text[i] == '\\')
      out += Format("\\x%02X", text[i]);
    else
      out += char(text[i]);
  }
  return out + "\"";
}

}  // namespace

std::string KeyText(unsigned int key) {
  // Covers both forms of an empty slot: 0, and the values from 0xFF00 up used inside the
  // combination key.
  if (key == 0 || key >= KEYFORGE_KEY_NONE) return "(none)";
  std::string text;
  if (key & KEYFORGE_KEYMOD_CTRL) text += "Ctrl + ";
  if (key & KEYFORGE_KEYMOD_ALT) text += "Alt + ";
  if (key & KEYFORGE_KEYMOD_SHIFT) text += "Shift + ";
  return text + VirtualKeyName(key >> 8);
}

// The caller must pass the whole table: no length is taken, and the last key is read from bytes
// 1148 and 1149.
std::vector<std::string> DescribeKeyTable(const unsigned char* table) {
  std::vector<std::string> lines;
  lines.push_back("offset  size  field                  value");
  lines.push_back(Line(KEYFORGE_TABLE_TOTAL_SIZE_OFFSET, KEYFORGE_TABLE_TOTAL_SIZE_SIZE,
                       "total size",
                       Format("%u", KeyforgeTableRead32(table, KEYFORGE_TABLE_TOTAL_SIZE_OFFSET))));

  const unsigned int flags = KeyforgeTableRead32(table, KEYFORGE_TABLE_FLAGS_OFFSET);
  static const struct {
    unsigned int bit;
    const char* name;
  } kFlags[] = {{KEYFORGE_TABLE_FLAG_ENABLE, "enable"},
                {KEYFORGE_TABLE_FLAG_DISABLE_LWIN, "DisableLWin"},
                {KEYFORGE_TABLE_FLAG_LOCK_MOUSE, "LockMouse"},
                {KEYFORGE_TABLE_FLAG_SHOW_FBLOOD, "ShowFBlood"},
                {KEYFORGE_TABLE_FLAG_SHOW_EBLOOD, "ShowEBlood"},
                {KEYFORGE_TABLE_FLAG_VIEW_NO_DRAG, "ViewNoDrag"},
                {KEYFORGE_TABLE_FLAG_START_JSQ, "StartJSQ"}};
  // One space here and one before each name: 0x80000005 reads "0x80000005  enable DisableLWin
  // ShowFBlood". A set bit that has no name shows only in the number.
  std::string names = Format("0x%08X ", flags);
  for (size_t i = 0; i < sizeof(kFlags) / sizeof(kFlags[0]); ++i)
    if (flags & kFlags[i].bit) names += std::string(" ") + kFlags[i].name;
  lines.push_back(Line(KEYFORGE_TABLE_FLAGS_OFFSET, KEYFORGE_TABLE_FLAGS_SIZE, "flags", names));

  for (unsigned int i = 0; i < KEYFORGE_TABLE_HERO_SKILL_KEYS_COUNT; ++i)
    lines.push_back(
        KeyField(table, KEYFORGE_TABLE_HERO_SKILL_KEYS_OFFSET + 2 * i, Format("hero skill %u", i)));
  // Must have a name for each slot: a missing one would be a null pointer, which cannot be
  // appended to a string.
  static const char* const kItemSlots[KEYFORGE_TABLE_ITEM_KEYS_COUNT] = {"7", "8", "4",
                                                                         "5", "1", "2"};
  for (unsigned int i = 0; i < KEYFORGE_TABLE_ITEM_KEYS_COUNT; ++i)
    lines.push_back(KeyField(table, KEYFORGE_TABLE_ITEM_KEYS_OFFSET + 2 * i,
                             std::string("item (keypad ") + kItemSlots[i] + ")"));
  lines.push_back(KeyField(table, KEYFORGE_TABLE_SHOW_FBLOOD_KEY_OFFSET, "toggle ShowFBlood"));
  lines.push_back(KeyField(table, KEYFORGE_TABLE_SHOW_EBLOOD_KEY_OFFSET, "toggle ShowEBlood"));
  // Any value other than 0 is described as the Alt + F1 set; the number printed beside it keeps
  // the actual byte visible.
  const unsigned int chatSet = table[KEYFORGE_TABLE_QUICK_CHAT_SET_OFFSET];
  lines.push_back(Line(
      KEYFORGE_TABLE_QUICK_CHAT_SET_OFFSET, KEYFORGE_TABLE_QUICK_CHAT_SET_SIZE,
      "quick-chat key set",
      Format("%u  ", chatSet) + (chatSet == 0 ? "Alt + 1 to Alt + 8" : "Alt + F1 to Alt + F8")));
  for (unsigned int i = 0; i < KEYFORGE_TABLE_FREE_REMAPS_COUNT; ++i)
    lines.push_back(KeyPairField(table, KEYFORGE_TABLE_FREE_REMAPS_OFFSET + 4 * i,
                                 Format("free remap %u", i), "pressed ", "game gets "));
  lines.push_back(
      KeyPairField(table, KEYFORGE_TABLE_COMBO_KEY_OFFSET, "combination A, B", "A ", "B "));
  lines.push_back(KeyPairField(table, KEYFORGE_TABLE_COMBO_KEY_OFFSET + 4, "combination C, D", "C ",
                               "D (pressed) "));

  // The messages follow one another, each ended by a 0 byte.
  unsigned int offset = KEYFORGE_TABLE_MESSAGES_OFFSET;
  for (unsigned int i = 0; i < KEYFORGE_TABLE_MESSAGES_COUNT; ++i) {
    // Stops at a 0 byte or after 41 bytes, so without terminators the eight messages still span at
    // most 8 * 42 = 336 bytes, inside the 1024-byte area.
    unsigned int length = 0;
    while (length + 1 < KEYFORGE_TABLE_MESSAGE_MAX && table[offset + length]) ++length;
    lines.push_back(Line(offset, length + 1, Format("quick-chat message %u", i),
                         Message(table + offset, length)));
    // Steps over the ending 0 as well: "hi" at 112 has length 2 and size 3, so the next message
    // starts at 115. An empty message still takes one byte.
    offset += length + 1;
  }

  static const char* const kMouse[KEYFORGE_TABLE_MOUSE_KEYS_COUNT] = {"wheel up", "middle button",
                                                                      "wheel down"};
  // Starts from the fixed offset, not from where the messages ended, since the rest of their area
  // is padding.
  for (unsigned int i = 0; i < KEYFORGE_TABLE_MOUSE_KEYS_COUNT; ++i)
    lines.push_back(KeyField(table, KEYFORGE_TABLE_MOUSE_KEYS_OFFSET + 2 * i,
                             std::string("mouse ") + kMouse[i]));
  lines.push_back(KeyField(table, KEYFORGE_TABLE_WIN_LOCK_MOUSE_KEY_OFFSET, "toggle WinLockMouse"));
  lines.push_back(KeyField(table, KEYFORGE_TABLE_HOTKEY_CONTRL_KEY_OFFSET, "toggle HotkeyContrl"));
  // Reserved bytes get no line, so the offset column jumps from 1144 to 1148 here.
  lines.push_back(KeyField(table, KEYFORGE_TABLE_QUICK_CHAT_KEY_OFFSET, "toggle QuickChatKey"));
  return lines;
}
