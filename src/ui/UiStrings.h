// Texts of the settings windows, through the language service: by string identifier, and the
// face names of fonts.
#pragma once
#include <string>

std::u16string LoadUiString(unsigned id);
std::u16string LoadFontFace(const char16_t* key, const char16_t* fallback);

// The prefix of quick-chat list item `index` (0 to 7): IDS_CHAT_PREFIX formatted with index + 1.
std::u16string ChatItemPrefix(int index);

// A message box with an OK button showing string `id`.
void ShowUiMessage(unsigned id);
