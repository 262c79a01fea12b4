// The one rule about element text that both the model and the key file code follow: TinyXML
// drops an element text that it takes for blank when it reads the key file, so the model
// refuses a message it could not give back and the writer keeps blank messages in CDATA.
#pragma once
#include <algorithm>
#include <cctype>
#include <string>

// Whether TinyXML takes `text` for blank: every byte a C white-space character.
inline bool IsBlankXmlText(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}
