#include "ui/UiStrings.h"

#include "config/KeyUseText.h"
#include "keys/KeyText.h"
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
  ShowUiMessage(LoadUiString(id));
}

void ShowUiMessage(const std::u16string& text) {
  plat::AfxMessageBox(text, plat::MB_OK, 0);
}

std::u16string KeyRefusalText(const CKeyConfig& config, const KeyConflict& heldBy) {
  const KeyUseText use = DescribeKeyUse(config, -1, heldBy);
  const std::u16string binding =
      FillUseText(LoadUiString(use.stringId), use.slot + 1, Utf8ToWide(use.keys));
  return LoadUiString(IDS_KEY_IN_USE) + u"\n" +
         FillUseText(LoadUiString(IDS_KEY_HELD_BY), 0, binding);
}

std::u16string ChatItemPrefix(int index) {
  return FormatNumber(LoadUiString(IDS_CHAT_PREFIX), index + 1);
}
