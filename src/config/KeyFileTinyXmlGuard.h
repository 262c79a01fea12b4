// The guard in front of TinyXML, which reads the key configuration file (config/KeyConfigFile):
// how deep TinyXML's parser would nest on a text, and how many attributes it would read on one
// element, found without recursion in one pass before the parser (which recurses once per
// element level, and compares each attribute with all earlier ones) is allowed to see it. Our
// own XML reader (src/xml, CXmlDocument), which reads the platform configuration file
// (lang/PlatformConfigList), needs no such guard: it keeps no stack.
#pragma once

// The deepest element nesting of a key configuration file that is loaded at all; a real one
// nests five levels (KeyInfo, KeyInfo_1, HotKey, Key, Src).
constexpr int kMaxKeyFileNesting = 64;

// The most attributes one element of a key configuration file may have; a real one has two at
// most. TinyXML looks for a duplicate among all earlier attributes of an element as it reads
// each one, so its time grows with the square of their number.
constexpr int kMaxKeyFileAttributes = 64;

// What the walk finds in a text that TinyXML must not be given.
enum class XmlShapeFault { kNone, kTooDeep, kTooManyAttributes };

// kNone when TinyXML's parse of `text` (TIXML_ENCODING_UNKNOWN, white space kept) never holds
// more than `depthLimit` elements open at once nor reads more than `attributeLimit` attributes
// on one element. The walk follows the parser's own reading of the text: where elements, end
// tags, comments, CDATA, declarations and other markup start and end, character references and
// multi-byte characters that swallow what follows them, and the encoding that the first
// declaration switches to. It stops where the parser would stop at an error. `text` ends with
// a 0 byte followed by at least kXmlNestingPadding more 0 bytes (the parser can step up to
// three bytes past the end inside a cut multi-byte character).
XmlShapeFault TinyXmlShapeFault(const char* text, int depthLimit, int attributeLimit);

constexpr int kXmlNestingPadding = 4;
