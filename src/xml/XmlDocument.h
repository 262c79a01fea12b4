// CXmlDocument: a UTF-16 XML document kept as one string plus an index of its elements.
//
// Parsing builds no node objects: every element gets one 32-byte XmlElementEntry recording
// where its start and end tags lie in `text` and how it is linked to its parent and siblings.
// Names and attribute values are cut out of the text only when asked for. The reader is
// tolerant: bad markup never stops a parse, every problem becomes an event in `report` and the
// document is marked as not well-formed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xml/XmlEntities.h"
#include "xml/XmlScanner.h"

// Document flags (CXmlDocument::flags).
enum : int {
  kXmlDocBomUtf16Le = 0x1,  // the text came from a file with a UTF-16LE byte-order mark
  kXmlDocBomUtf8 = 0x4,     // ... with a UTF-8 byte-order mark
  kXmlDocIgnoreCase = 0x8,  // tag and attribute names compared without regard to ASCII case
  kXmlFileRead = 0x10,      // file modes, used while a file is open, never left on a document
  kXmlFileWrite = 0x20,
  kXmlFileAppend = 0x40,
  kXmlDocBomUtf16Be = 0x80,  // ... with a UTF-16BE byte-order mark
};

// Bits of XmlElementEntry::flagsLevel.
enum : uint32_t {
  kXmlLevelMask = 0xFFFF,        // nesting level of the start tag (0 at the top)
  kXmlElemFirstChild = 0x80000,  // first child of its parent
  kXmlElemUnended = 0x100000,    // no end tag was found
  kXmlElemHasError = 0x200000,   // an error was met inside the element
  kXmlDocHasErrors = 0x800000,   // entry 0 only: the document has errors
};

// Flags of CXmlDocument::AddReportEntry: which attribute the value and the numbers go to.
enum : int {
  kXmlReportCount = 0x1,     // n1 as "count"
  kXmlReportType = 0x2,      // value as "type"
  kXmlReportN = 0x4,         // n1 as "n"
  kXmlReportEncoding = 0x8,  // value as "encoding"
  kXmlReportLength = 0x10,   // n1 as "length"
  kXmlReportUpdate = 0x20,   // update the first element of that name instead of appending
  kXmlReportMsg = 0x40,      // value as "msg"
};

// A report stops taking events once it holds this many characters.
constexpr size_t kXmlReportLimit = 1000;

// One element of the index. Entry 0 stands for the document itself.
struct XmlElementEntry {
  uint32_t start;       // offset of the "<" of the start tag
  uint32_t length;      // start to end of end tag; start tag length when empty or unended
  uint32_t tagLengths;  // bits 0-21: start tag length; bits 22-31: end tag length
  uint32_t flagsLevel;  // kXmlLevelMask and the kXmlElem* bits
  uint32_t parent;
  uint32_t firstChild;
  uint32_t nextSibling;
  uint32_t prevSibling;  // for the first child: the last sibling

  uint32_t StartTagLength() const { return tagLengths & 0x3FFFFF; }
  uint32_t EndTagLength() const { return tagLengths >> 22; }
  uint32_t Level() const { return flagsLevel & kXmlLevelMask; }
};
static_assert(sizeof(XmlElementEntry) == 32, "the element index keeps 32 bytes per element");

// The element index: entries addressed by a 32-bit number n, in segment n >> 16 at slot
// n & 0xFFFF. Full segments (65536 entries) never move; only the last one is reallocated.
class XmlElementIndex {
 public:
  static constexpr uint32_t kSegmentBits = 16;
  static constexpr uint32_t kSegmentSize = 1u << kSegmentBits;

  uint32_t Size() const { return m_nSize; }
  bool Empty() const { return m_nSize == 0; }
  XmlElementEntry& operator[](uint32_t n) { return m_segments[n >> kSegmentBits][n & 0xFFFF]; }
  const XmlElementEntry& operator[](uint32_t n) const {
    return m_segments[n >> kSegmentBits][n & 0xFFFF];
  }
  // Grows until at least `size` entries exist (never shrinks).
  void Reserve(uint32_t size);
  // One growth step by half of the current size.
  void Grow();
  // Frees what lies past the first `used` entries, so that a parsed document keeps no more
  // than its elements need; later growth starts again from there.
  void Trim(uint32_t used);
  void Release();

 private:
  // Grows the last segment (or adds one) towards `size`, at most to the end of one segment.
  void GrowStep(uint32_t size);

  std::vector<std::unique_ptr<XmlElementEntry[]>> m_segments;
  uint32_t m_nSize = 0;      // entries in all segments
  uint32_t m_nLastSize = 0;  // entries in the last segment
};

class CXmlDocument {
 public:
  explicit CXmlDocument(const char16_t* text = nullptr);
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Replaces the text (null: empty text, index released), empties the report, parses.
  bool SetText(const char16_t* text);
  // Rebuilds the index from `text`, appends parse events to `report`; IsCleanDocument().
  bool Parse();
  // The same as Parse(), with every node read by the general scanner (ScanNode): the reference
  // Parse's shortcut for plain tags is tested against.
  bool ParseNodeByNode();
  // An index exists, no error mark, one root element without siblings.
  bool IsCleanDocument() const;

  // Moves to the next sibling element named `name` (null or empty: any element).
  bool FindElement(const char16_t* name);
  bool EnterElement();
  bool LeaveElement();
  // Decoded value of an attribute of the current element; empty when there is none.
  std::u16string GetAttribute(const char16_t* name) const;

  // Report composition: appends an element (flag 2: no line breaks added) after the current
  // element, or at the end of the document without a current position; it becomes current.
  bool AddElement(const char16_t* name, const char16_t* data, int flags);
  // Sets (replaces in place, or adds after the last attribute) an attribute of an element.
  bool SetAttribute(int element, const char16_t* name, const char16_t* value);

  const std::u16string& GetReport() const { return report; }
  // Records one event in a report string (flags: kXmlReport*); n1 / n2 of -1 are not written.
  static void AddReportEntry(std::u16string& report, const char16_t* name, const char16_t* value,
                             int flags, int n1, int n2 = -1);

  // Reads a whole file into `text` as UTF-16, detecting its encoding; the events go to
  // `report` and the byte-order-mark flag to `flags` when given. False when the file cannot
  // be opened or read.
  static bool LoadFile(const char16_t* path, std::u16string& text, std::u16string* report = nullptr,
                       int* flags = nullptr);

  // Read access to the index and the position, for callers that walk the index themselves.
  const XmlElementIndex& Index() const { return index; }
  uint32_t ElementCount() const { return nextIndex; }  // entries in use, entry 0 included
  uint32_t CurrentElement() const { return currentElem; }
  uint32_t ParentElement() const { return parentElem; }
  // The tag name of element n, cut out of the text.
  std::u16string GetElementName(uint32_t n) const;

  std::u16string text;    // the document
  std::u16string report;  // events of the last load and parse
  int flags = 0;          // kXmlDoc* bits

 private:
  void ResetPosition();
  bool ParseWith(bool plainTags);
  // Offsets [begin, end) of the tag name of the element starting at `start`.
  void TagNameSpan(uint32_t start, uint32_t& begin, uint32_t& end) const;
  bool NameEquals(uint32_t begin, uint32_t end, const char16_t* name) const;
  // Where an attribute lies in a start tag: its name, and its value token when "=" follows.
  struct AttributeSpan {
    uint32_t nameStart = 0, nameEnd = 0;
    bool hasValue = false;
    uint32_t valueStart = 0, valueEnd = 0;  // the value without its quotes
    uint32_t tokenStart = 0, tokenEnd = 0;  // the value with its quotes
  };
  // Finds attribute `name` in the start tag of element n.
  bool FindAttributeToken(uint32_t n, const char16_t* name, AttributeSpan& span) const;

  uint32_t parentElem = 0;
  uint32_t currentElem = 0;
  uint32_t childElem = 0;
  uint32_t nextIndex = 0;
  int currentKind = 0;
  uint32_t currentOffset = 0;
  uint32_t currentLength = 0;
  XmlElementIndex index;
};
