// How deep TinyXML's parser would nest on a text, found without recursion in one pass, before
// the parser (which recurses once per element level) is allowed to see it.
#pragma once

// The deepest element nesting of a key configuration file that is loaded at all; a real one
// nests five levels (KeyInfo, KeyInfo_1, HotKey, Key, Src).
constexpr int kMaxKeyFileNesting = 64;

// True when TinyXML's parse of `text` (TIXML_ENCODING_UNKNOWN, white space kept) never holds
// more than `limit` elements open at once. The walk follows the parser's own reading of the
// text: where elements, end tags, comments, CDATA, declarations and other markup start and end,
// character references and multi-byte characters that swallow what follows them, and the
// encoding that the first declaration switches to. It stops where the parser would stop at an
// error. `text` ends with a 0 byte followed by at least kXmlNestingPadding more 0 bytes (the
// parser can step up to three bytes past the end inside a cut multi-byte character).
bool TinyXmlNestingWithin(const char* text, int limit);

constexpr int kXmlNestingPadding = 4;
