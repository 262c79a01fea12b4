// ScanNode: cuts UTF-16 XML text into nodes (tags, text, comments, ...) one at a time.
#pragma once

#include <string>

// Kinds of scanned nodes (ScanNode's result).
enum XmlNodeKind : int {
  kXmlNodeEndTag = 0,
  kXmlNodeStartTag = 1,
  kXmlNodeText = 2,
  kXmlNodeWhitespace = 4,  // tab, line feed, carriage return and space only
  kXmlNodeCData = 8,
  kXmlNodeProcessingInstruction = 16,
  kXmlNodeComment = 32,
  kXmlNodeDocType = 64,
  kXmlNodeError = -1,
  kXmlNodeEnd = -2,
};

// XmlScanNode::flags: a start tag closed by "/>".
constexpr int kXmlNodeEmptyElement = 0x10000;

// Where the scanner stands. The text ends at `length` units or at the first 0 unit.
struct XmlScanCursor {
  const char16_t* text = nullptr;
  int length = 0;
  int docFlags = 0;   // kXmlDocIgnoreCase: names compared without regard to ASCII case
  int next = 0;       // offset of the next node
  int nameStart = 0;  // last name collected: tag name or processing-instruction target
  int nameEnd = 0;
  int reportLength = 0;  // characters of the report the node's events will be added to
};

struct XmlScanNode {
  int kind = kXmlNodeEnd;
  int start = 0;
  int length = 0;
  int flags = 0;
  std::u16string errors;  // report elements produced while scanning this node
};

// Reads the node at cursor.next, fills `node`, moves the cursor past it and returns its kind.
int ScanNode(XmlScanCursor& cursor, XmlScanNode& node);
