// Character and entity references in UTF-16 XML text: decoding of attribute values and escaping
// of values the reader writes itself.
#pragma once

#include <string>

// Flag of EncodeMarkupChars: escape for an attribute value (quotes too), not element text.
constexpr int kXmlEncodeAttribute = 0x100;

// Decodes `length` units of `value` (-1: up to the terminating 0): character references and
// the named entities of HTML 4.01 plus "apos". Names are matched in lower case; a reference
// that cannot be decoded stays as written. The result is never longer than the input.
std::u16string DecodeReferences(int docFlags, const char16_t* value, int length);

// Replaces "<", "&", ">" (and with kXmlEncodeAttribute also both quotes) by references.
std::u16string EncodeMarkupChars(const char16_t* value, int flags);

// The named-entity table: 253 rows sorted by lower-cased name, the capital form of a name
// that exists in two cases first.
struct XmlEntity {
  const char16_t* name;
  unsigned codePoint;
};
const XmlEntity* XmlEntityTable(int* count);

// The code point of a named entity (lower-case name, `length` units), 0 when unknown.
unsigned LookupEntity(const char16_t* name, int length);
