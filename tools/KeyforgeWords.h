// The words the tool shows for keys, options and schemes, and the keys it reads: the key text
// of the key code, the labels of the settings dialog from its resource library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/KeyConfig.h"
#include "platform/module.h"

// "Q", "CTRL + Alt + Q", "-" for no key, "CTRL + (code 0x7C)" for a key without a name.
std::string KeyLabel(uint32_t key);
// A key as set and import take it, from the key parser: false with the reason (`why`) for a
// text that names no key or a value the file cannot hold (Shift as a modifier); a value that
// names no key (a virtual-key byte of 0xFF) becomes KEY_NONE. SettableKey checks a value that is
// already read; `text` is how it was written.
bool ReadKey(const std::string& text, KeyValue& key, std::string& why);
bool SettableKey(const std::string& text, KeyValue& key, std::string& why);

// Texts of the settings dialog, from the resource library in the lang folder beside this tool
// (as the module finds it): the check box label of row `option` of kOptionFields, and the name
// of scheme 0 to 2. Empty when the library is not there.
std::string OptionLabel(size_t option);
std::string SchemeName(int scheme);
// That resource library, loaded once; null when the tool has no lang folder beside it.
plat::ModuleHandle DialogResources();
