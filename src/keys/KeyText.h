// Display names of virtual keys, the text of a stored key value, key capture, and the
// UTF-16 / UTF-8 conversions of the quick-chat texts.
#pragma once
#include <string>

#include "keys/KeyValue.h"

// Codes 8 to 222 have a table entry; 118 of them carry a name.
constexpr unsigned kFirstNamedCode = 0x08;
constexpr unsigned kLastNamedCode = 0xDE;

// Replaces `text` with the display name of `code` and returns true; returns false and leaves
// `text` untouched for a code without a name.
bool GetVirtualKeyName(unsigned code, std::u16string& text);

// The display text of a stored key value, e.g. "CTRL + Alt + Q". Returns false with an empty
// text when the virtual key has no name (KEY_NONE among them).
bool GetHotKeyText(std::u16string& text, KeyValue value);

// One key press turned into a key (see ComposeCapturedKey).
struct CapturedKey {
  KeyValue value = KEY_NONE;
  std::u16string prefix;        // "CTRL + " and/or "Alt + " for the held modifiers
  std::u16string text;          // prefix followed by the key's name (if it has one)
  bool isClear = false;         // Backspace or Delete: empties the slot
  bool isModifierOnly = false;  // Ctrl or Alt alone
};

// Builds the key of a key-down message for `code` with the physical Ctrl / Alt state.
CapturedKey ComposeCapturedKey(unsigned code, bool ctrlDown, bool altDown);

// UTF-16 <-> UTF-8 through the platform code-page functions; an empty string on failure.
std::string WideToUtf8(const std::u16string& wide);
std::u16string Utf8ToWide(const std::string& utf8);
