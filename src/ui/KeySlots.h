// The key boxes of the two settings pages as data: which slot of the current scheme each box
// shows and stores, and the one routine by which a captured key press lands in a slot. The
// pages only move values between these tables and their controls.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "config/KeyConfig.h"
#include "config/KeyConfigFields.h"
#include "keys/KeyText.h"

// What a key box edits in the current scheme.
enum class SlotKind {
  HeroSkill,  // slot 0-5
  Item,       // slot = the item slot's numeric-keypad virtual key
  Mouse,      // slot 0-2: wheel up, middle button, wheel down
  RemapSrc,   // slot 0-4: the game's key of a free remap (high half of the pair)
  RemapDest,  // slot 0-4: the key it becomes (low half)
  ComboB,     // the combination key: B together with C becomes D
  ComboC,
  ComboD,
  Toggle,  // slot = the toggle hotkey's row in kToggleFields
};

struct KeySlot {
  SlotKind kind;
  int slot;
};

struct KeyBox {
  int id;            // the edit control
  KeySlot slot;      // what it edits
  bool showsPrefix;  // shows "CTRL + " / "Alt + " while a modifier is held alone
};

// The 28 key boxes of the basic page, and the toggle boxes of the advanced page in the order
// of kToggleFields.
extern const std::array<KeyBox, 28> kBasicKeyBoxes;
extern const std::array<KeyBox, kToggleCount> kToggleKeyBoxes;

// The slot as the conflict rules name it (use None for a remap's Src half and the
// combination's B and C keys, which the rules never compare).
KeyConflict SlotUse(KeySlot slot);

// The value a box shows, from the current scheme.
KeyValue ReadKeySlot(const CKeyConfig& config, KeySlot slot);
// The display text of that value (empty for a key without a name, KEY_NONE among them).
std::u16string KeySlotText(const CKeyConfig& config, KeySlot slot);
// Stores `value` with the conflict rules; false when it is refused (nothing stored). A remap
// half or a combination key is checked as part of its pair and then stored as given, since the
// rules judge a remap by its Dest half and the combination by Key_D only.
bool StoreKeySlot(CKeyConfig& config, KeySlot slot, KeyValue value);
// Stores KEY_NONE without any check; the other half of a remap and the other combination keys
// are kept.
void ClearKeySlot(CKeyConfig& config, KeySlot slot);

enum class CaptureResult { Cleared, Stored, Refused };

// A captured key press in a box: a clear key empties the slot; otherwise the key is stored, or
// refused, and then the slot loses its old key as well (the user is told to choose another).
// A refusal sets `heldBy` (when given) to the binding that holds the key.
CaptureResult CaptureIntoSlot(CKeyConfig& config, KeySlot slot, const CapturedKey& key,
                              KeyConflict* heldBy = nullptr);

// A key the recommended scheme puts into a box, with the text the box shows at once.
struct RecommendedKey {
  int boxId;
  KeySlot slot;
  KeyValue value;
  const char16_t* text;
};
extern const std::array<RecommendedKey, 15> kRecommendedKeys;

// What the basic page's restore and recommended scheme do to the current scheme.
void RestoreBasicSettings(CKeyConfig& config);
void ApplyRecommendedSettings(CKeyConfig& config);
// What the advanced page's restore does: combination key, preset and toggle hotkeys off, then
// Alt+F1-F8 for quick chat (refused only while a basic key or mouse key of the scheme holds one
// of them; the basic page's restore and recommended scheme clear those first), no messages.
void RestoreAdvancedSettings(CKeyConfig& config);
