// Key values from the way people write keys: "Ctrl+Alt+Q", "Num7", "F3", "Shift", "CTRL + Alt +
// NUM +", case-insensitive, with a few common aliases ("Esc", "Enter", "PgUp", "Numpad7").
#pragma once
#include <string>

#include "keys/KeyValue.h"

// "none" and "" give KEY_NONE ("-" is the minus key); a number that names no key ("20742",
// "0x5106") is taken as a key value as it is. False for text that names no key.
bool ParseKeyText(const std::string& text, KeyValue& value);
