// Parse of a UTF-16 document by CXmlDocument against pugixml's default parse of the same
// document in UTF-8, measured in the same run on generated documents of about 12 MB: config-like,
// text-heavy and Chinese.
//
// Throughput is given in MB of the UTF-8 document per second for both parsers, so the ratio of
// the two is the ratio of their times on the same document. Our parse is timed at every vector
// level the processor has, in the same rounds. Each parser builds a fresh document per run (our
// index included); the median of the runs counts.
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
#include "platform/simd.h"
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

// Median time in seconds of kRuns calls of each contender; the contenders take turns.
std::vector<double> Measure(const std::vector<std::function<void()>>& contenders) {
  std::vector<std::vector<double>> samples(contenders.size());
  // CPU time of this thread: on a shared machine, time spent waiting for a core would
  // otherwise swamp the figures.
  auto now = [] {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
  };
  for (const auto& f : contenders) f();  // warm up
  for (int i = 0; i < kRuns; ++i) {
    for (size_t c = 0; c < contenders.size(); ++c) {
      const double t0 = now();
      contenders[c]();
      samples[c].push_back(now() - t0);
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& s : samples) {
    std::sort(s.begin(), s.end());
    medians.push_back(s[kRuns / 2]);
  }
  return medians;
}

// pugixml, then our parse at every vector level this processor has (plat::CapSimdLevel before
// each run), interleaved.
void Run(const char* title, const std::string& utf8) {
  std::u16string utf16 = ToUtf16(utf8);
  size_t elements = 0;
  std::vector<std::function<void()>> contenders = {[&] {
    pugi::xml_document doc;
    if (!doc.load_buffer(utf8.data(), utf8.size())) std::printf("  pugixml failed\n");
  }};
  std::vector<plat::SimdLevel> levels;
  for (plat::SimdLevel level : plat::kSimdLevels) {
    if (!plat::SimdLevelAvailable(level)) continue;
    levels.push_back(level);
    contenders.push_back([&, level] {
      plat::CapSimdLevel(level);
      CXmlDocument doc;
      doc.text.swap(utf16);  // the text is handed over, not copied
      if (!doc.Parse()) std::printf("  parse failed\n");
      elements = doc.ElementCount() - 1;
      doc.text.swap(utf16);
    });
  }
  const std::vector<double> times = Measure(contenders);
  const double mb = utf8.size() / 1e6;
  std::printf("%-12s %6.1f MB UTF-8 (%6.1f MB UTF-16), %7zu elements, %.0f%% outside ASCII\n",
              title, mb, utf16.size() * 2 / 1e6, elements, 100 * bench::NonAsciiShare(utf8));
  std::printf("  pugixml load_buffer (UTF-8)        %8.1f MB/s  %7.2f ms\n", mb / times[0],
              times[0] * 1e3);
  for (size_t k = 0; k < levels.size(); ++k)
    std::printf("  CXmlDocument::Parse (UTF-16) %-6s %8.1f MB/s  %7.2f ms  %5.2fx pugixml\n",
                plat::SimdLevelName(levels[k]), mb / times[k + 1], times[k + 1] * 1e3,
                times[0] / times[k + 1]);
  std::printf("  index %zu bytes/element\n", sizeof(XmlElementEntry));
}

}  // namespace

int main() {
  bench::KeepFreedMemory();
  Run("config-like", ConfigDocument());
  Run("text-heavy", TextDocument());
  Run("Chinese", bench::ChineseDocument(kTargetSize));
  return 0;
}
