// LoadFile + Parse of UTF-8 files against pugixml's load of the same bytes from memory (and of
// the file), measured in the same run, with TinyXML-2, expat and libxml2 for comparison. Also the
// memory the reader takes: its peak during the load and parse, and what it holds afterwards.
//
//   kf_bench_load [FILE [ROUNDS]]   (without FILE, or with "-", two documents of about 12 MB
//   are generated: a config-like one and one with Chinese content)
#include <expat.h>
#include <libxml/parser.h>
#include <tinyxml2.h>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "allocator.h"
#include "chinese_document.h"
#include "platform/simd.h"
#include "xml/XmlDocument.h"

// Every allocation of the program is counted, so the reader's peak and held memory can be read
// off around one load.
namespace {
std::atomic<size_t> g_current{0};
std::atomic<size_t> g_peak{0};

void* Allocate(size_t size) {
  void* block = std::malloc(size + 16);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  const size_t now = g_current += size;
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + 16;
}

void Release(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - 16;
  g_current -= *static_cast<size_t*>(block);
  std::free(block);
}
}  // namespace

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}

namespace {

// The platform configuration file's shape: items with attributes holding a few "i" children,
// with Chinese values here and there.
std::string ConfigLikeDocument(size_t targetBytes) {
  static const char* const kTypes[] = {"url", "font", "skin", "image"};
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n";
  for (int n = 0; out.size() < targetBytes; ++n) {
    out += "  <item type=\"" + std::string(kTypes[n % 4]) + "\" langid=\"" + std::to_string(n % 3) +
           "\" module=\"" + std::to_string(n % 7) + "\" skin=\"0\">\n";
    for (int k = 0; k < 4; ++k) {
      out += "    <i symbol=\"" + std::to_string(n * 4 + k) + "\" val=\"";
      out += k == 1 ? "\xE5\xAE\x8B\xE4\xBD\x93 \xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91"
                    : "https://www.example.com/help/page" + std::to_string(n) + ".html?a=1&amp;b=2";
      out += "\" path=\"res\\skin\\default\\image" + std::to_string(k) + ".png\"/>\n";
    }
    out += "  </item>\n";
  }
  return out + "</config>\n";
}

// CPU time of the process (user and system), so that other work on a shared machine counts
// less than it would in wall-clock time.
double Seconds(const std::function<void()>& run) {
  const std::clock_t start = std::clock();
  run();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

struct Contender {
  const char* name;
  std::function<void()> run;
  double best = 1e9;
};

// One document: every contender in turn for `rounds` rounds, then the memory of one load.
void Measure(const std::string& path, const std::string& bytes, int rounds) {
  const std::u16string widePath(path.begin(), path.end());
  const double megabytes = bytes.size() / 1e6;

  // Each round runs every contender once, so a busy machine slows them alike; the best round
  // of each counts. What the caches hold decides much of a 12 MB load, and left alone it would
  // depend on which contender ran just before (pugixml's input is the one the other libraries
  // read too, ours is the file): so each contender is timed right after an untimed run of its
  // own, all from the same state.
  // Ours at every vector level this processor has (plat::CapSimdLevel before each run).
  size_t elements = 0;
  size_t chars = 0;
  std::vector<std::string> names;
  names.reserve(2 * std::size(plat::kSimdLevels));  // the contenders keep pointers to them
  std::vector<Contender> contenders;
  for (plat::SimdLevel level : plat::kSimdLevels) {
    if (!plat::SimdLevelAvailable(level)) continue;
    names.push_back(std::string("LoadFile + Parse, ") + plat::SimdLevelName(level));
    contenders.push_back(
        {names.back().c_str(), [&, level] {
           plat::CapSimdLevel(level);
           CXmlDocument doc;
           if (!CXmlDocument::LoadFile(widePath.c_str(), doc.text, &doc.report, &doc.flags))
             std::abort();
           doc.Parse();
           elements = doc.ElementCount() - 1;
           chars = doc.text.size();
         }});
    names.push_back(std::string("  of which LoadFile, ") + plat::SimdLevelName(level));
    contenders.push_back({names.back().c_str(), [&, level] {
                            plat::CapSimdLevel(level);
                            std::u16string text;
                            if (!CXmlDocument::LoadFile(widePath.c_str(), text)) std::abort();
                          }});
  }
  const size_t pugixml = contenders.size();
  std::vector<Contender> others = {
      {"pugixml (load_buffer)",
       [&] {
         pugi::xml_document doc;
         if (!doc.load_buffer(bytes.data(), bytes.size())) std::abort();
       }},
      {"pugixml (load_file)",
       [&] {
         pugi::xml_document doc;
         if (!doc.load_file(path.c_str())) std::abort();
       }},
      {"TinyXML-2 (Parse)",
       [&] {
         tinyxml2::XMLDocument doc;
         if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) std::abort();
       }},
      {"expat (XML_Parse)",
       [&] {
         XML_Parser parser = XML_ParserCreate(nullptr);
         size_t count = 0;
         XML_SetUserData(parser, &count);
         XML_SetStartElementHandler(parser, [](void* data, const XML_Char*, const XML_Char**) {
           ++*static_cast<size_t*>(data);
         });
         if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_OK)
           std::abort();
         XML_ParserFree(parser);
       }},
      {"libxml2 (xmlReadMemory)",
       [&] {
         xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "bench.xml",
                                       nullptr, XML_PARSE_NONET);
         if (!doc) std::abort();
         xmlFreeDoc(doc);
       }},
  };
  contenders.insert(contenders.end(), others.begin(), others.end());
  for (int round = 0; round < rounds; ++round)
    for (Contender& c : contenders) {
      bench::SettleFreedBlocks();
      c.run();
      bench::SettleFreedBlocks();
      c.best = std::min(c.best, Seconds(c.run));
    }

  // Memory of one load and parse, and what the document holds afterwards.
  plat::CapSimdLevel(plat::SimdLevel::kAvx512);
  size_t peak = 0, held = 0;
  {
    const size_t before = g_current;
    g_peak = before;
    CXmlDocument doc;
    CXmlDocument::LoadFile(widePath.c_str(), doc.text, &doc.report, &doc.flags);
    doc.Parse();
    peak = g_peak - before;
    held = g_current - before;
  }

  std::printf(
      "file: %s, %.2f MB, %zu characters (%.0f%% outside ASCII), %zu elements; best of %d "
      "rounds, CPU time\n",
      path.c_str(), megabytes, chars, 100 * bench::NonAsciiShare(bytes), elements, rounds);
  const double pugi = contenders[pugixml].best;
  std::printf("%-32s %9s %9s %12s\n", "", "ms", "MB/s", "vs pugixml");
  for (const Contender& c : contenders)
    std::printf("%-32s %9.2f %9.1f %11.2fx\n", c.name, c.best * 1e3, megabytes / c.best,
                pugi / c.best);
  const double budget = 2.0 * chars + 32.0 * elements;
  std::printf("peak memory of LoadFile + Parse: %.2f x file size (target <= 3)\n",
              static_cast<double>(peak) / bytes.size());
  std::printf(
      "held after loading: %zu bytes = %.2f bytes/char + 32 bytes/element budget: %.2f of it "
      "(target <= 1)\n\n",
      held, held / static_cast<double>(chars), held / budget);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

int main(int argc, char** argv) {
  bench::KeepFreedMemory();
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
  if (argc > 1 && std::string(argv[1]) != "-") {
    Measure(argv[1], ReadAll(argv[1]), rounds);
    return 0;
  }
  const struct {
    const char* path;
    std::string bytes;
  } documents[] = {
      {"/tmp/kf_bench_config.xml", ConfigLikeDocument(12 << 20)},
      {"/tmp/kf_bench_chinese.xml", bench::ChineseDocument(12 << 20)},
  };
  for (const auto& d : documents) {
    std::ofstream(d.path, std::ios::binary) << d.bytes;
    Measure(d.path, d.bytes, rounds);
  }
  return 0;
}
