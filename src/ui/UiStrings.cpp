#include "ui/UiStrings.h"

#include "lang/Lang.h"
#include "platform/afx.h"
#include "resource.h"
#include "ui/ChatText.h"

std::u16string LoadUiString(unsigned id) {
  return g_Lang.GetString(static_cast<int>(id), kStringTranslated);
}

std::u16string LoadFontFace(const char16_t* key, const char16_t* fallback) {
  return g_Lang.GetFontFace(key, fallback);
}

void ShowUiMessage(unsigned id) {
  plat::AfxMessageBox(LoadUiString(id), plat::MB_OK, 0);
}

std::u16string ChatItemPrefix(int index) {
  return FormatNumber(LoadUiString(IDS_CHAT_PREFIX), index + 1);
}
