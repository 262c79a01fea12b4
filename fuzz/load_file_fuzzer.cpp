// LoadFile on arbitrary bytes: the file's bytes in, the text and the report out. The load must
// succeed, keep no 0 unit in the text, hand back only byte-order-mark flags, and write a report
// that is itself clean markup beginning with the events a load always records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "xml/XmlDocument.h"
#include "xml/XmlFile.h"

namespace {

#define CHECK(cond)                \
  do {                             \
    if (!(cond)) __builtin_trap(); \
  } while (0)

const std::string& ScratchFile() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("kf_fuzz_load_file_" + std::to_string(std::random_device()()) + ".xml"))
          .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchFile();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  std::u16string text, report;
  int flags = size ? (data[0] & kXmlDocIgnoreCase) : 0;
  const std::u16string widePath(path.begin(), path.end());
  CHECK(CXmlDocument::LoadFile(widePath.c_str(), text, &report, &flags));
  CHECK(text.find(u'\0') == std::u16string::npos);
  CHECK((flags & ~(kXmlDocBomUtf16Le | kXmlDocBomUtf8 | kXmlDocBomUtf16Be | kXmlDocIgnoreCase)) ==
        0);
  CHECK(report.find(u"<read ") != std::u16string::npos);
  CHECK(report.find(u"file_error") == std::u16string::npos);

  CXmlDocument parsedReport(report.c_str());
  CHECK(!(parsedReport.Index()[0].flagsLevel & kXmlDocHasErrors));

  // The text parses (whatever it holds), and sniffing the head of any text terminates.
  CXmlDocument doc;
  doc.text = text;
  doc.Parse();
  SniffEncodingName(text.data(), text.size() < 1024 ? text.size() : 1024);
  std::remove(path.c_str());
  return 0;
}
