// Placeholders until the reader lands; every operation reports failure.
#include "xml/XmlDocument.h"

// A negative length means the value is null-terminated. Otherwise exactly that many characters are
// copied, nulls included. References in the text stay as they are.
std::u16string DecodeReferences(int, const char16_t* value, int length) {
  return length < 0 ? std::u16string(value) : std::u16string(value, length);
}
// The length is not used, so the value must be null-terminated.
std::u16string EncodeMarkupChars(const char16_t* value, int) { return value; }
unsigned LookupEntity(const char16_t*, int) { return 0; }
// The assignment is also the return value, so the node and the caller both get the end kind at the
// first call. The cursor does not move.
int ScanNode(XmlScanCursor&, XmlScanNode& node) { return node.kind = kXmlNodeEnd; }

void XmlElementIndex::Reserve(uint32_t) {}
void XmlElementIndex::Grow() {}
void XmlElementIndex::Release() {}

CXmlDocument::CXmlDocument(const char16_t* t) { SetText(t); }
bool CXmlDocument::SetText(const char16_t* t) {
  // Null is stored as the empty string, and the old report is dropped before parsing.
  text = t ? t : u"";
  report.clear();
  return Parse();
}
bool CXmlDocument::Parse() { return false; }
bool CXmlDocument::IsCleanDocument() const { return false; }
bool CXmlDocument::FindElement(const char16_t*) { return false; }
bool CXmlDocument::EnterElement() { return false; }
bool CXmlDocument::LeaveElement() { return false; }
std::u16string CXmlDocument::GetAttribute(const char16_t*) const { return {}; }
bool CXmlDocument::AddElement(const char16_t*, const char16_t*, int) { return false; }
bool CXmlDocument::SetAttribute(int, const char16_t*, const char16_t*) { return false; }
void CXmlDocument::AddReportEntry(std::u16string&, const char16_t*, const char16_t*, int, int,
                                  int) {}
std::u16string CXmlDocument::GetElementName(uint32_t) const { return {}; }
