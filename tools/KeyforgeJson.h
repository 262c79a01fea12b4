// JSON output of the tool: values are built as nlohmann::ordered_json (members keep the order in
// which they are added) and written by WriteJson only.
#pragma once
#include <nlohmann/json.hpp>
#include <ostream>

using Json = nlohmann::ordered_json;

// Writes `value` indented by two spaces and ends the line. Text stays UTF-8 (not \u escapes);
// every byte sequence of a string that is not UTF-8 (a cut character, a surrogate, an overlong
// form, a code point above U+10FFFF) becomes U+FFFD, so the output always parses.
void WriteJson(const Json& value, std::ostream& out);
