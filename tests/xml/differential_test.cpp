// Differential check: for well-formed documents, the element index (names, nesting and order
// of elements, every attribute's decoded value) must equal the tree pugixml builds from the
// same document. Runs over the XML files found on the machine and over generated documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "xml/XmlDocument.h"
#include "xml_test_util.h"

namespace fs = std::filesystem;
using xmltest::Narrow;

namespace {

// pugixml keeps attribute values as written apart from references: its default parse would
// also turn tabs and line breaks into spaces and "\r\n" into "\n", which our reader leaves to
// the caller.
constexpr unsigned kPugiOptions =
    pugi::parse_default & ~(pugi::parse_wconv_attribute | pugi::parse_eol);

bool Utf8ToUtf16(const std::string& in, std::u16string& out) {
  if (in.empty()) {
    out.clear();
    return true;
  }
  const int n = plat::MultiByteToWideChar(plat::kCodePageUtf8, plat::kMbErrInvalidChars, in.data(),
                                          static_cast<int>(in.size()), nullptr, 0);
  if (n <= 0) return false;
  out.assign(static_cast<size_t>(n), u'\0');
  plat::MultiByteToWideChar(plat::kCodePageUtf8, plat::kMbErrInvalidChars, in.data(),
                            static_cast<int>(in.size()), out.data(), n);
  return true;
}

std::u16string Wide(const char* utf8) {
  std::u16string out;
  Utf8ToUtf16(utf8, out);
  return out;
}

// A reference "&name;" to an entity other than the five predefined ones.
bool UsesOtherEntities(const std::string& text) {
  for (size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&', amp + 1)) {
    const size_t semi = text.find_first_of(";&< \t\r\n", amp + 1);
    if (semi == std::string::npos || text[semi] != ';' || semi == amp + 1) continue;
    const std::string name = text.substr(amp + 1, semi - amp - 1);
    if (name[0] != '#' && name != "lt" && name != "gt" && name != "amp" && name != "quot" &&
        name != "apos")
      return true;
  }
  return false;
}

// Walks pugixml's element children of `node` and the reader's elements at its position side by
// side; returns the first difference, or an empty string.
std::string CompareChildren(const pugi::xml_node& node, CXmlDocument& doc,
                            const std::string& path) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string here = path + "/" + child.name();
    if (!doc.FindElement(nullptr)) return here + ": missing in the index";
    const std::u16string name = doc.GetElementName(doc.CurrentElement());
    if (name != Wide(child.name())) return here + ": index has <" + Narrow(name) + ">";
    for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
      const std::u16string ours = doc.GetAttribute(Wide(a.name()).c_str());
      if (ours != Wide(a.value()))
        return here + "@" + a.name() + ": \"" + Narrow(ours) + "\" vs \"" +
               Narrow(Wide(a.value())) + "\"";
    }
    if (!doc.EnterElement()) return here + ": cannot enter";
    std::string diff = CompareChildren(child, doc, here);
    if (!diff.empty()) return diff;
    if (!doc.LeaveElement()) return here + ": cannot leave";
  }
  if (doc.FindElement(nullptr))
    return path + ": extra element <" + Narrow(doc.GetElementName(doc.CurrentElement())) + ">";
  return {};
}

// Why a document is not compared, or "" when it is compared and agrees, or the difference.
enum class Outcome { kAgrees, kDiffers, kSkipped };

struct Verdict {
  Outcome outcome;
  std::string detail;
};

Verdict CompareDocument(const std::string& utf8) {
  std::string body = utf8;
  if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
  std::u16string text;
  if (!Utf8ToUtf16(body, text)) return {Outcome::kSkipped, "not UTF-8"};
  // pugixml leaves references to entities it does not know as they are; documents using them
  // (declared in a DTD, or HTML names) cannot be compared.
  if (UsesOtherEntities(body)) return {Outcome::kSkipped, "entity references"};

  pugi::xml_document pdoc;
  if (!pdoc.load_buffer(body.data(), body.size(), kPugiOptions, pugi::encoding_utf8))
    return {Outcome::kSkipped, "not well-formed for pugixml"};
  int roots = 0;
  for (pugi::xml_node n = pdoc.first_child(); n; n = n.next_sibling())
    roots += n.type() == pugi::node_element;
  if (roots != 1) return {Outcome::kSkipped, "not one root element"};

  CXmlDocument doc(text.c_str());
  if (!doc.IsCleanDocument())
    return {Outcome::kDiffers, "not well-formed for the reader: " + Narrow(doc.GetReport())};
  std::string diff = CompareChildren(pdoc, doc, "");
  if (!diff.empty()) return {Outcome::kDiffers, diff};
  return {Outcome::kAgrees, ""};
}

// XML files of this machine: at most 12 from a folder, 400 in all, none above 256 KB.
std::vector<fs::path> MachineXmlFiles() {
  static const char* const kExtensions[] = {".xml", ".svg",   ".xsd",  ".xsl",    ".ui",
                                            ".rng", ".xhtml", ".page", ".policy", ".glade"};
  std::vector<fs::path> all;
  std::error_code ec;
  for (const char* root : {"/usr/share", "/etc"}) {
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
        end;
    for (; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string ext = it->path().extension().string();
      if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) == std::end(kExtensions))
        continue;
      const auto size = it->file_size(ec);
      if (!ec && size > 0 && size <= 256 * 1024) all.push_back(it->path());
    }
    ec.clear();
  }
  std::sort(all.begin(), all.end());
  std::vector<fs::path> picked;
  std::map<fs::path, int> perFolder;
  for (const fs::path& p : all)
    if (picked.size() < 400 && ++perFolder[p.parent_path()] <= 12) picked.push_back(p);
  return picked;
}

TEST(XmlDifferential, AgreesWithPugixmlOnTheMachinesXmlFiles) {
  const std::vector<fs::path> files = MachineXmlFiles();
  if (files.empty()) GTEST_SKIP() << "no XML files found on this machine";
  std::map<std::string, int> skipped;
  int agreed = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    const Verdict v = CompareDocument(buf.str());
    if (v.outcome == Outcome::kSkipped) ++skipped[v.detail];
    if (v.outcome == Outcome::kAgrees) ++agreed;
    EXPECT_NE(v.outcome, Outcome::kDiffers) << file << ": " << v.detail;
  }
  std::string skips;
  for (const auto& [why, count] : skipped) skips += " " + std::to_string(count) + " " + why + ";";
  std::cout << "[ differential ] " << files.size() << " files: " << agreed
            << " agree, skipped:" << skips << "\n";
  EXPECT_GT(agreed, static_cast<int>(files.size()) / 2);
}

// Random well-formed documents that use the corners of the syntax: quotes of both kinds, ">"
// and "/" in values, references of every form, non-ASCII names, comments, CDATA, instructions
// and a document type declaration with an internal subset.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(unsigned seed) : m_rng(seed) {}

  std::string Document() {
    std::string out;
    if (Chance(2)) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (Chance(3))
      out +=
          "<!DOCTYPE r [\n  <!ELEMENT r ANY>\n  <!ATTLIST r a CDATA \"x>y\" b CDATA '<'>\n"
          "  <!-- a > b -->\n  <?pi x > y?>\n]>\n";
    if (Chance(2)) out += "<!-- prolog -- comment -->";
    Element(out, 0);
    if (Chance(2)) out += "\n<?tail?>\n";
    return out;
  }

 private:
  bool Chance(int n) { return Pick(n) == 0; }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  template <size_t N>
  const char* From(const char* const (&list)[N]) {
    return list[Pick(static_cast<int>(N))];
  }

  std::string Name() {
    static const char* const kNames[] = {
        "a", "item", "i", "config", "x:y", "_z", "n.1", "n-2", "\xC3\xA9t\xC3\xA9", "\xE7\xAC\xAC",
        "Ab"};
    return From(kNames);
  }

  std::string Value(char quote) {
    static const char* const kPieces[] = {
        "plain",  " ",        "\t",        "\n",           ">",      "/",     "=",
        "&lt;",   "&gt;",     "&amp;",     "&quot;",       "&apos;", "&#65;", "&#x41;",
        "&#233;", "&#x7B2C;", "&#x1F600;", "\xE7\xAC\xAC", "?",      "-->",   ""};
    std::string v;
    for (int n = Pick(5); n > 0; --n) v += From(kPieces);
    v += quote == '"' ? "'" : "\"";  // the other quote needs no reference
    return v;
  }

  void Element(std::string& out, int depth) {
    const std::string name = Name();
    out += "<" + name;
    std::vector<std::string> used;
    for (int n = Pick(4); n > 0; --n) {
      std::string attr = Name();
      if (std::find(used.begin(), used.end(), attr) != used.end()) continue;
      used.push_back(attr);
      const char quote = Chance(2) ? '"' : '\'';
      out += From({" ", "\n\t", "  "}) + attr + From({"=", " = ", "=\n"}) + quote + Value(quote) +
             quote;
    }
    const int children = depth < 5 ? Pick(5) : 0;
    if (children == 0 && Chance(2)) {
      out += Chance(2) ? "/>" : " />";
      return;
    }
    out += ">";
    for (int i = 0; i < children; ++i) {
      switch (Pick(6)) {
        case 0:
          out += "text > with &amp; &#x3C; refs";
          break;
        case 1:
          out += "<!-- <not> an element -->";
          break;
        case 2:
          out += "<![CDATA[<x a='1'/> ]] > ]]>";
          break;
        case 3:
          out += "<?pi <b> ?>";
          break;
        default:
          Element(out, depth + 1);
          break;
      }
    }
    out += "</" + name + (Chance(3) ? " >" : ">");
  }

  std::mt19937 m_rng;
};

TEST(XmlDifferential, AgreesWithPugixmlOnGeneratedDocuments) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::string doc = DocumentGenerator(seed).Document();
    const Verdict v = CompareDocument(doc);
    ASSERT_EQ(v.outcome, Outcome::kAgrees) << "seed " << seed << ": " << v.detail << "\n" << doc;
  }
}

}  // namespace
