// LoadFile on arbitrary bytes: the file's bytes in, the text and the report out. The load must
// succeed, keep no 0 unit in the text, hand back only byte-order-mark flags, and write a report
// that is itself clean markup beginning with the events a load always records; a UTF-8 file's
// text is the scalar widening of its bytes as a whole.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "xml/Utf8Widening.h"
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

  // A file that starts with "<" and names no encoding is UTF-8: its text is the scalar widening
  // of all its bytes but the 0 bytes, however the load cuts them up and whatever vector level
  // (KF_SIMD) it widens at.
  const size_t head = size < 1024 ? size : 1024;
  std::string lowerHead(reinterpret_cast<const char*>(data), head);
  for (char& c : lowerHead) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (size >= 4 && data[0] == '<' && data[1] && data[2] && data[3] &&
      lowerHead.find("encoding") == std::string::npos &&
      lowerHead.find("charset") == std::string::npos) {
    std::basic_string<unsigned char> bytes(data, size);
    bytes.erase(std::remove(bytes.begin(), bytes.end(), 0), bytes.end());
    std::u16string whole(bytes.size(), u'\0');
    whole.resize(
        plat::WidenUtf8(plat::SimdLevel::kScalar, bytes.data(), bytes.size(), whole.data()));
    CHECK(text == whole);
  }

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
