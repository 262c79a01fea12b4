// Parse of a UTF-16 document by CXmlDocument against pugixml's default parse of the same
// document in UTF-8, measured in the same run on generated documents of about 12 MB: config-like,
// text-heavy and Chinese.
//
// Throughput is given in MB of the UTF-8 document per second for both parsers, so the ratio of
// the two is the ratio of their times on the same document. Each parser builds a fresh document
// per run (our index included); the median of the runs counts.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "allocator.h"
#include "chinese_document.h"
#include "xml/XmlDocument.h"

namespace {

constexpr size_t kTargetSize = 12 * 1024 * 1024;
constexpr int kRuns = 15;

// The shape of the platform configuration file: items with attributes, each holding a few
// "i" elements with attributes.
std::string ConfigDocument() {
  std::mt19937 rng(7);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  static const char* const kTypes[] = {"url", "font", "text", "skin"};
  static const char* const kFonts[] = {"Microsoft YaHei", "SimSun", "Tahoma", "Segoe UI"};
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n";
  for (int item = 0; out.size() < kTargetSize; ++item) {
    out += "  <item type=\"" + std::string(kTypes[pick(4)]) + "\" langid=\"" +
           std::to_string(pick(2) ? 2052 : 1033) + "\" module=\"" + std::to_string(pick(40)) +
           "\" skin=\"" + std::to_string(pick(3)) + "\">\n";
    for (int i = 2 + pick(4); i > 0; --i) {
      const int symbol = 1000 + pick(90000);
      out += "    <i symbol=\"" + std::to_string(symbol) + "\" val=\"";
      if (pick(2))
        out += "http://www.example.com/help/page.php?id=" + std::to_string(symbol) +
               "&amp;l=" + std::to_string(item % 7);
      else
        out += kFonts[pick(4)];
      out += "\" path=\"" + std::string(pick(3) ? "" : "res\\skin\\default") + "\"/>\n";
    }
    out += "  </item>\n";
  }
  out += "</config>\n";
  return out;
}

// Long runs of text with little markup, some of it Chinese.
std::string TextDocument() {
  std::mt19937 rng(11);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  static const char* const kWords[] = {"the",
                                       "module",
                                       "keeps",
                                       "three",
                                       "schemes",
                                       "of",
                                       "remapped",
                                       "keys",
                                       "for",
                                       "each",
                                       "user",
                                       "and",
                                       "\xE6\x96\xB9\xE6\xA1\x88",
                                       "\xE7\x83\xAD\xE9\x94\xAE",
                                       "settings",
                                       "dialog",
                                       "&amp;",
                                       "text"};
  std::string out = "<?xml version=\"1.0\"?>\n<book>\n";
  for (int chapter = 0; out.size() < kTargetSize; ++chapter) {
    out += "<chapter title=\"Chapter " + std::to_string(chapter) + "\">\n";
    for (int p = 0; p < 8; ++p) {
      out += "<p>";
      for (int w = 200 + pick(400); w > 0; --w) {
        out += kWords[pick(18)];
        out += pick(12) ? " " : ".\n";
      }
      if (pick(3) == 0) out += "<em>note</em> and more.";
      out += "</p>\n";
    }
    out += "</chapter>\n";
  }
  out += "</book>\n";
  return out;
}

std::u16string ToUtf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    unsigned cp;
    int n;
    if (c < 0x80)
      cp = c, n = 1;
    else if (c < 0xE0)
      cp = c & 0x1F, n = 2;
    else if (c < 0xF0)
      cp = c & 0x0F, n = 3;
    else
      cp = c & 0x07, n = 4;
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 | (cp >> 10));
      out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// Median time in seconds of kRuns calls; the two contestants take turns.
void Measure(const std::function<void()>& a, const std::function<void()>& b, double& ta,
             double& tb) {
  std::vector<double> sa, sb;
  // CPU time of this thread: on a shared machine, time spent waiting for a core would
  // otherwise swamp the figures.
  auto now = [] {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
  };
  auto time = [&](const std::function<void()>& f) {
    const double t0 = now();
    f();
    return now() - t0;
  };
  a();  // warm up
  b();
  for (int i = 0; i < kRuns; ++i) {
    sa.push_back(time(a));
    sb.push_back(time(b));
  }
  std::sort(sa.begin(), sa.end());
  std::sort(sb.begin(), sb.end());
  ta = sa[kRuns / 2];
  tb = sb[kRuns / 2];
}

void Run(const char* title, const std::string& utf8) {
  std::u16string utf16 = ToUtf16(utf8);
  size_t elements = 0;
  auto ours = [&] {
    CXmlDocument doc;
    doc.text.swap(utf16);  // the text is handed over, not copied
    if (!doc.Parse()) std::printf("  parse failed\n");
    elements = doc.ElementCount() - 1;
    doc.text.swap(utf16);
  };
  auto pugi = [&] {
    pugi::xml_document doc;
    if (!doc.load_buffer(utf8.data(), utf8.size())) std::printf("  pugixml failed\n");
  };
  double tOurs = 0, tPugi = 0;
  Measure(ours, pugi, tOurs, tPugi);
  const double mb = utf8.size() / 1e6;
  std::printf("%-12s %6.1f MB UTF-8 (%6.1f MB UTF-16), %7zu elements, %.0f%% outside ASCII\n",
              title, mb, utf16.size() * 2 / 1e6, elements, 100 * bench::NonAsciiShare(utf8));
  std::printf("  CXmlDocument::Parse (UTF-16) %8.1f MB/s  %7.2f ms  index %zu bytes/element\n",
              mb / tOurs, tOurs * 1e3, sizeof(XmlElementEntry));
  std::printf("  pugixml load_buffer (UTF-8)  %8.1f MB/s  %7.2f ms\n", mb / tPugi, tPugi * 1e3);
  std::printf("  ratio to pugixml             %8.2fx\n", tPugi / tOurs);
}

}  // namespace

int main() {
  bench::KeepFreedMemory();
  Run("config-like", ConfigDocument());
  Run("text-heavy", TextDocument());
  Run("Chinese", bench::ChineseDocument(kTargetSize));
  return 0;
}
