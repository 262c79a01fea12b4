// Texts of the settings windows, through the language service: by string identifier, and the
// face names of fonts.
#pragma once
#include <string>

#include "config/KeyConfig.h"
#include "ui/KeySlots.h"

std::u16string LoadUiString(unsigned id);
std::u16string LoadFontFace(const char16_t* key, const char16_t* fallback);

// The prefix of quick-chat list item `index` (0 to 7): IDS_CHAT_PREFIX formatted with index + 1.
std::u16string ChatItemPrefix(int index);

// A message box with an OK button showing string `id`, or a text.
void ShowUiMessage(unsigned id);
void ShowUiMessage(const std::u16string& text);

// The message of a refused key: string 138 as it always reads, then a line naming the binding
// of the current scheme that holds the key (string 142 with the binding's own string).
std::u16string KeyRefusalText(const CKeyConfig& config, const KeyConflict& heldBy);
// The message of a refused keypad preset or quick-chat key set: string 141 as it always reads,
// then a line naming the key that keeps it off (string 143) and one naming the binding that
// holds that key, as a key refusal does (string 142).
std::u16string SetRefusalText(const CKeyConfig& config, const KeyConflict& blockedBy);

// The tooltip of a key box showing `text`: the text whole, then what the box edits.
std::u16string KeyBoxToolTip(const CKeyConfig& config, KeySlot slot, const std::u16string& text);
