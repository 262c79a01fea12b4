// keyforge xml FILE: why a platform configuration file is read the way it is (the encoding the
// loader worked out, the load and parse events, the element tree with decoded attributes, and
// what the platform configuration list keeps of it).
// keyforge lookup FILE TYPE SYMBOL LANGID MODULE: the answer of the list's Lookup.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "KeyforgeArgs.h"
#include "KeyforgeCommands.h"
#include "KeyforgeEscape.h"
#include "keys/KeyText.h"
#include "lang/PlatformConfigList.h"
#include "platform/codepage.h"
#include "xml/CodePageTable.h"
#include "xml/XmlDocument.h"

namespace {

// Just these four characters separate tokens; a no-break space, for example, stays part of a name.
bool IsSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// The attribute names of a start tag, in order (the same tokens attribute lookup reads).
std::vector<std::u16string> AttributeNames(const std::u16string& tag) {
  // Splits the tag into tokens and keeps those that are neither the tag name, a sign nor a value.
  // For <a x="1" y=2> the tokens are a, x, =, "1", y, =, 2 and >, which leaves x and y.
  std::vector<std::u16string> names;
  size_t i = 1;  // after "<"
  bool first = true;
  // Set by "=" so that the next token, quoted or not, is passed over as a value and not taken for
  // a name.
  bool valueNext = false;
  while (i < tag.size()) {
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size()) break;
    const char16_t c = tag[i];
    size_t end = i + 1;
    // A quoted string is skipped as a whole, so a ">" or "=" inside it has no effect. Without a
    // closing quote, end reaches the end of the tag and the outer loop stops.
    if (c == u'"' || c == u'\'') {
      while (end < tag.size() && tag[end] != c) ++end;
      i = end + 1;
      valueNext = false;
      continue;
    }
    // An unquoted value may contain "/", "=" and "?", so a/b stays one token after "="; in a name
    // each of these ends the token.
    const std::u16string stops = valueNext ? u"\t\n\r >" : u"\t\n\r /=>?";
    end = i;
    while (end < tag.size() && stops.find(tag[end]) == std::u16string::npos) ++end;
    // A stop character right at i becomes a token of one character. Without this step i would not
    // advance and the loop would never end.
    if (end == i) ++end;
    const std::u16string token = tag.substr(i, end - i);
    i = end;
    if (valueNext) {
      valueNext = false;
    } else if (token == u"=") {
      valueNext = true;
    } else if (token == u"/" || token == u">" || token == u"?") {
      break;
    } else if (first) {
      first = false;  // the tag name
    } else {
      names.push_back(token);
    }
  }
  return names;
}

// One report element per line: "  read encoding="UTF-8" length="120"".
void PrintReport(const std::u16string& report, std::ostream& out) {
  if (report.empty()) {
    out << "  (no events)\n";
    return;
  }
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find(u"/>", start);
    // A last piece without "/>" is taken up to the end of the report; start then lies past the
    // end, which stops the loop.
    if (end == std::u16string::npos) end = report.size();
    // Leaves out the "<" at start and the "/>" at end.
    out << "  " << WideToUtf8(report.substr(start + 1, end - start - 1)) << "\n";
    start = end + 2;
  }
}

// The decoded value of attribute `name` of the first report element `event`, or empty.
std::u16string ReportValue(const std::u16string& report, const std::u16string& event,
                           const std::u16string& name) {
  // The space after the event name makes the match exact: "read" does not find a longer name that
  // begins with it.
  const size_t at = report.find(u"<" + event + u" ");
  if (at == std::u16string::npos) return {};
  const size_t end = report.find(u"/>", at);
  const size_t attr = report.find(u" " + name + u"=\"", at);
  // A match behind the end of this element belongs to a later event, so the attribute counts as
  // absent.
  if (attr == std::u16string::npos || attr > end) return {};
  // The 3 covers the space before the name and the =" after it; for "encoding" the value starts 8
  // + 3 = 11 characters after attr.
  const size_t value = attr + name.size() + 3;
  const size_t length = report.find(u'"', value) - value;
  return DecodeReferences(0, report.data() + value, static_cast<int>(length));
}

// Works from what loading left behind: the flags for the byte-order mark, the encoding named in
// the read event, and whether there is a utf8_detection event. The wording depends on whether a
// name was found and, if not, whether the content was checked.
std::string DescribeEncoding(const std::u16string& report, int flags) {
  std::string bom = "none";
  if (flags & kXmlDocBomUtf8) bom = "UTF-8";
  if (flags & kXmlDocBomUtf16Le) bom = "UTF-16LE";
  if (flags & kXmlDocBomUtf16Be) bom = "UTF-16BE";
  const std::u16string name = ReportValue(report, u"read", u"encoding");
  std::string text = "byte-order mark: " + bom + "\nencoding: ";
  const bool checked = report.find(u"<utf8_detection") != std::u16string::npos;
  if (name.empty() && !checked) {
    text += "none named (no content to check)";
  } else if (name.empty()) {
    text += "none named, not UTF-8: the system code page (" + std::to_string(plat::GetACP()) + ")";
  } else {
    // A result of 0 or less is treated as an unknown name. kCodePageUtf32Internal counts as
    // convertible without asking the platform; any other positive number has to pass
    // IsValidCodePage.
    const int codePage = CodePageFromName(name.c_str());
    text += "\"" + WideToUtf8(name) + "\" ";
    if (codePage > 0)
      text += "(code page " + std::to_string(codePage) +
              (codePage == kCodePageUtf32Internal || plat::IsValidCodePage(codePage)
                   ? ")"
                   : ", not convertible here: the system code page is used)");
    else
      text +=
          "(not a known name: the system code page " + std::to_string(plat::GetACP()) + " is used)";
  }
  if (checked) text += "\n  (no encoding named; the content was checked for UTF-8)";
  return text;
}

// The elements below the current position, one per line, indented by depth (a walk, not a
// recursion: any depth is shown; past kMaxIndent levels the depth is written instead).
void PrintTree(CXmlDocument& doc, std::ostream& out) {
  constexpr int kMaxIndent = 32;
  // Counts the EnterElement calls that LeaveElement has not yet undone, so it must change together
  // with them.
  int depth = 0;
  for (;;) {
    // When this level has no further element, the walk steps out to the parent and goes on behind
    // it; at depth 0 it is finished. For <a><b/></a> it prints a and b, fails below b, then below
    // a, then at the top, and returns.
    if (!doc.FindElement(nullptr)) {
      if (depth == 0) return;
      doc.LeaveElement();
      --depth;
      continue;
    }
    const uint32_t n = doc.CurrentElement();
    const XmlElementEntry& entry = doc.Index()[n];
    // Depth 3 gives 8 spaces. From depth 32 on the indent stays at 66, and from 33 on the depth is
    // written out as well.
    out << std::string(2 * std::min(depth, kMaxIndent) + 2, ' ');
    if (depth > kMaxIndent) out << "[depth " << depth << "] ";
    out << Printable(WideToUtf8(doc.GetElementName(n)));
    const std::u16string tag = doc.text.substr(entry.start, entry.StartTagLength());
    for (const std::u16string& name : AttributeNames(tag))
      out << " " << Printable(WideToUtf8(name)) << "=\""
          << Printable(WideToUtf8(doc.GetAttribute(name.c_str()))) << "\"";
    if (entry.flagsLevel & kXmlElemUnended) out << "   [no end tag]";
    out << "\n";
    // Done only after the line is written, because GetAttribute above reads the element at the
    // current position. Elements without children are entered too; the next search then fails and
    // leaves them again.
    doc.EnterElement();
    ++depth;
  }
}

}  // namespace

// Loads the file twice: first into doc, to show each stage with its events, and then through
// CPlatformConfigList, to show the records that the list itself makes of it.
int XmlCommand(const std::string& path, std::ostream& out) {
  const std::u16string widePath = Utf8ToWide(path);
  CXmlDocument doc;
  const bool loaded = CXmlDocument::LoadFile(widePath.c_str(), doc.text, &doc.report, &doc.flags);
  out << "file: " << path << "\n";
  if (!loaded) {
    out << "load events:\n";
    PrintReport(doc.report, out);
    return Fail(kExitUsage, path, "cannot be read");
  }
  out << DescribeEncoding(doc.report, doc.flags) << "\n";
  out << "text: " << doc.text.size() << " UTF-16 units\nload events:\n";
  PrintReport(doc.report, out);
  // Parse adds its events to the same report, so the size before the call marks where they begin.
  const size_t loadEvents = doc.report.size();
  const bool clean = doc.Parse();
  out << "parse events:\n";
  PrintReport(doc.report.substr(loadEvents), out);
  out << "elements:\n";
  // Printed before the result of Parse is looked at, so a file that is not well-formed still shows
  // the elements that were found.
  PrintTree(doc, out);
  if (!clean) {
    out << "well-formed: no - the platform configuration list rejects this file and keeps "
           "nothing of it\n";
    return kExitRefused;
  }
  CPlatformConfigList list;
  list.LoadFrom(widePath.c_str());
  out << "well-formed: yes\n";
  // Entry 0 of the index stands above the root element, so its first child is the root.
  if (doc.GetElementName(doc.Index()[0].firstChild) != u"config")
    out << "root is not \"config\": the platform configuration list is empty\n";
  out << "platform configuration records: " << list.Size() << "\n";
  for (size_t i = 0; i < list.Size(); ++i) {
    const _tagOrbConfig& r = list.At(i);
    out << "  type=\"" << WideToUtf8(r.type) << "\" langid=" << r.langid << " module=" << r.module
        << " symbol=\"" << WideToUtf8(r.symbol) << "\" val=\"" << WideToUtf8(r.val) << "\"\n";
  }
  return kExitDone;
}

// argv begins at FILE and not at the command name, so the five arguments are argv[0] to argv[4].
int LookupCommand(int argc, char** argv, std::ostream& out) {
  if (argc != 5)
    return Fail(kExitUsage, "", "usage: keyforge lookup FILE TYPE SYMBOL LANGID MODULE");
  const std::string path = argv[0];
  char* end = nullptr;
  // Base 10 only: "0x409" stops at the "x" and is refused, so that language id has to be written
  // as 1033. The test of *end also refuses digits with other characters after them, such as "12x".
  const long langid = std::strtol(argv[3], &end, 10);
  if (*end) return Fail(kExitUsage, "", std::string("LANGID is not a number: ") + argv[3]);
  const long module = std::strtol(argv[4], &end, 10);
  if (*end) return Fail(kExitUsage, "", std::string("MODULE is not a number: ") + argv[4]);
  CPlatformConfigList list;
  if (!list.LoadFrom(Utf8ToWide(path).c_str()))
    return Fail(kExitRefused, path,
                "cannot be read or is not well-formed, so every lookup fails (keyforge xml FILE "
                "tells why)");
  char16_t value[260];
  if (!list.Lookup(Utf8ToWide(argv[1]).c_str(), Utf8ToWide(argv[2]).c_str(),
                   static_cast<int>(langid), static_cast<int>(module), value))
    return Fail(kExitRefused, path,
                std::string("no record of type \"") + argv[1] + "\", symbol \"" + argv[2] +
                    "\", langid " + argv[3] + ", module " + argv[4] +
                    " (the caller then uses its own default)");
  out << WideToUtf8(value) << "\n";
  return kExitDone;
}
