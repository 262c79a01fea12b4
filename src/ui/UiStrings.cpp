/*
 * Fetches strings and font faces through the shared g_Lang object and builds the key messages from
 * them. A binding is described in two stages: DescribeKeyUse picks a string and its values, then
 * UseText fills them in. The refusal texts put that result into a further string, while the
 * tooltip uses it directly.
 */
#include "ui/UiStrings.h"

#include "config/KeyUseText.h"
#include "keys/KeyText.h"
#include "lang/Lang.h"
#include "platform/framework/afx.h"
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

namespace {

// Where a key is used, in the dialog's words (slots counted from 1, as its labels do).
std::u16string UseText(const CKeyConfig& config, const KeyConflict& use) {
  const KeyUseText text = DescribeKeyUse(config, -1, use);
  return FillUseText(LoadUiString(text.stringId), text.slot + 1, Utf8ToWide(text.keys));
}

}  // namespace

std::u16string KeyRefusalText(const CKeyConfig& config, const KeyConflict& heldBy) {
  return LoadUiString(IDS_KEY_IN_USE) + u"\n" +
         FillUseText(LoadUiString(IDS_KEY_HELD_BY), 0, UseText(config, heldBy));
}

std::u16string SetRefusalText(const CKeyConfig& config, const KeyConflict& blockedBy) {
  std::u16string text = LoadUiString(IDS_COMBO_IN_USE);
  // Without a blocking binding there is no key or holder to name, so the general message stands
  // alone.
  if (blockedBy.use == KeyUse::None) return text;
  std::u16string key;
  GetHotKeyText(key, blockedBy.key);
  return text + u"\n" + FillUseText(LoadUiString(IDS_COMBO_KEY_TAKEN), 0, key) + u"\n" +
         FillUseText(LoadUiString(IDS_KEY_HELD_BY), 0, UseText(config, blockedBy));
}

std::u16string KeyBoxToolTip(const CKeyConfig& config, KeySlot slot, const std::u16string& text) {
  std::u16string binding;
  // SlotUse names no binding for a remap's source or the combination's first two keys, so these
  // take strings of their own; the other kinds share UseText.
  switch (slot.kind) {
    case SlotKind::RemapSrc:
      binding = FillUseText(LoadUiString(IDS_BOX_REMAP_SRC), slot.slot + 1, std::u16string());
      break;
    case SlotKind::ComboB:
    case SlotKind::ComboC:
      binding = FillUseText(LoadUiString(IDS_BOX_COMBO_KEY), slot.kind == SlotKind::ComboB ? 1 : 2,
                            std::u16string());
      break;
    case SlotKind::HeroSkill:
    case SlotKind::Item:
    case SlotKind::Mouse:
    case SlotKind::RemapDest:
    case SlotKind::ComboD:
    case SlotKind::Toggle:
      binding = UseText(config, SlotUse(slot));
      break;
  }
  // An empty key text drops the line break too, so the tooltip doesn't start with a blank line.
  return text.empty() ? binding : text + u"\n" + binding;
}

std::u16string ChatItemPrefix(int index) {
  return FormatNumber(LoadUiString(IDS_CHAT_PREFIX), index + 1);
}
