// CXmlDocument::LoadFile and the file work behind it.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/error.h"
#include "platform/widefile.h"
#include "xml/CodePageTable.h"
#include "xml/TextConverter.h"
#include "xml/Utf8Widening.h"
#include "xml/XmlDocument.h"
#include "xml/XmlFile.h"

namespace {

constexpr size_t kHeadBytes = 1024;
constexpr int kBomFlags = kXmlDocBomUtf16Le | kXmlDocBomUtf8 | kXmlDocBomUtf16Be;
constexpr int kModeFlags = kXmlFileRead | kXmlFileWrite | kXmlFileAppend;

struct ByteOrderMark {
  const char* bytes;
  size_t length;
  const char16_t* encoding;
  int flag;
  size_t unitSize;
};

// Tried in this order; a mark counts only when the file holds all of its bytes.
constexpr ByteOrderMark kMarks[] = {
    {"\xEF\xBB\xBF", 3, u"UTF-8", kXmlDocBomUtf8, 1},
    {"\xFF\xFE", 2, u"UTF-16LE", kXmlDocBomUtf16Le, 2},
    {"\xFE\xFF", 2, u"UTF-16BE", kXmlDocBomUtf16Be, 2},
};

bool IsUtf16CodePage(int codePage) {
  return codePage == 1200 || codePage == 1201;
}

bool IsUtf32CodePage(int codePage) {
  return codePage == 12000 || codePage == 12001 || codePage == kCodePageUtf32Internal;
}

void AddEvent(std::u16string& report, const char16_t* name, const char16_t* value, int flags,
              long long n) {
  CXmlDocument::AddReportEntry(report, name, value, flags, static_cast<int>(n));
}

// Removes every 0 unit in place, keeping the order; returns how many were removed. Files
// rarely hold any, so the first one is looked for with memchr before anything moves.
size_t RemoveNulls(unsigned char* bytes, size_t count) {
  void* first = std::memchr(bytes, 0, count);
  if (!first) return 0;
  unsigned char* end = bytes + count;
  return static_cast<size_t>(end - std::remove(static_cast<unsigned char*>(first), end, 0));
}

size_t RemoveNulls(char16_t* units, size_t count) {
  char16_t* end = units + count;
  return static_cast<size_t>(end - std::remove(units, end, u'\0'));
}

constexpr int kCodePageUtf8 = 65001;

// Widens UTF-8 into `text`, sized once to `count` units (as counted by CountUtf8Units) and
// widened in place, piece by piece, while the room left holds as many units as the piece has
// bytes (as far as the vector paths may write); the last pieces go through a small buffer. (Sized
// first, the text is zero-filled before it is written; measured, that is still faster than
// widening everything through the buffer and copying it.) Pieces never end inside a character:
// they end before a byte that is not a continuation byte, or after three continuation bytes in a
// row, which no sequence can still be waiting for. Bytes that are not UTF-8 may widen to another
// count than the one counted; the text is then fitted to what came out. Flattened: with the
// string's resize inlined here, its fill is a fill with 0, which the compiler makes a memset
// (10% of the load of a mostly ASCII file, against a loop of 16-byte stores).
__attribute__((flatten)) void WidenUtf8Text(const unsigned char* bytes, size_t length, size_t count,
                                            std::u16string& text) {
  constexpr size_t kPiece = 8192;
  char16_t buffer[kPiece];
  text.resize(count);
  size_t units = 0;
  for (size_t at = 0; at < length;) {
    const size_t limit = std::min(length, at + kPiece);
    auto continues = [&](size_t i) { return i < length && (bytes[i] & 0xC0) == 0x80; };
    size_t end = limit;
    for (int back = 0; back < 3 && continues(end); ++back) --end;
    if (continues(end)) end = limit;
    const size_t piece = end - at;
    if (units <= count && count - units >= piece) {
      units += plat::WidenUtf8(bytes + at, piece, text.data() + units);
    } else {
      const size_t widened = plat::WidenUtf8(bytes + at, piece, buffer);
      if (text.size() < units + widened) text.resize(units + widened);
      std::copy(buffer, buffer + widened, text.data() + units);
      units += widened;
    }
    at = end;
  }
  text.resize(units);
  if (units != count) text.shrink_to_fit();
}

}  // namespace

CXmlFile::CXmlFile(int docFlags) : flags(docFlags | kXmlFileRead) {}

CXmlFile::~CXmlFile() {
  if (m_file) std::fclose(m_file);
}

bool CXmlFile::IsUtf16() const {
  return (flags & (kXmlDocBomUtf16Le | kXmlDocBomUtf16Be)) || m_bUtf16NoMark;
}

// Records the platform's last error with its text (first line, at most 100 characters).
bool CXmlFile::FileError() {
  const unsigned code = plat::GetLastError();
  std::u16string text = plat::FormatErrorMessage(code);
  text = text.substr(0, std::min(text.find_first_of(u"\r\n"), size_t{100}));
  AddEvent(report, u"file_error", text.c_str(), kXmlReportMsg | kXmlReportN, code);
  return false;
}

bool CXmlFile::Open(const char16_t* path) {
  report.clear();
  m_file = plat::OpenFileForRead(path);
  if (!m_file) return FileError();
  m_unitSize = 1;
  const long long length = plat::FileLength(m_file);
  if (length < 0) return FileError();
  fileLength = static_cast<size_t>(length);
  position = 0;
  if (fileLength == 0) return true;

  unsigned char head[kHeadBytes];
  const size_t headLength = std::min(fileLength, kHeadBytes);
  if (std::fread(head, 1, headLength, m_file) != headLength) return FileError();

  flags &= ~kBomFlags;
  const ByteOrderMark* found = nullptr;
  for (const ByteOrderMark& mark : kMarks) {
    if (headLength >= mark.length && std::memcmp(head, mark.bytes, mark.length) == 0) {
      found = &mark;
      break;
    }
  }
  if (found) {
    flags |= found->flag;
    m_unitSize = found->unitSize;
    m_bBigEndian = found->flag == kXmlDocBomUtf16Be;
    encoding = found->encoding;
    position = found->length;
  } else {
    DetectWithoutMark(head, headLength);
  }
  if (!plat::SeekFile(m_file, static_cast<long long>(position))) return FileError();
  if (found) AddEvent(report, u"bom", nullptr, 0, -1);
  return true;
}

// Without a mark: the encoding the head names, else UTF-8 for a file that starts with "<".
// A head laid out as UTF-16 is read as UTF-16 when it names UTF-16 or nothing; a byte file that
// names UTF-16 or UTF-32 has no usable text that way and is taken as unnamed. The layout needs
// two units: "<" and a character that can follow it in markup, each beside a 0 byte. One 0 byte
// next to "<" is no evidence: a byte file can hold one there (it is removed as any 0 byte is).
void CXmlFile::DetectWithoutMark(const unsigned char* head, size_t length) {
  const auto afterLess = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c == '?' ||
           c == '!';
  };
  const bool utf16Le =
      length >= 4 && head[0] == '<' && head[1] == 0 && afterLess(head[2]) && head[3] == 0;
  const bool utf16Be =
      length >= 4 && head[0] == 0 && head[1] == '<' && head[2] == 0 && afterLess(head[3]);
  std::u16string text;
  if (utf16Le || utf16Be) {
    CTextConverter converter(utf16Be ? u"UTF-16BE" : u"UTF-16LE", head, length);
    text.resize(length / 2);
    text.resize(converter.Convert(text.data(), text.size(), u"UTF-16"));
  } else {
    CTextConverter converter(u"UTF-8", head, length);
    text.resize(length);
    text.resize(converter.Convert(text.data(), text.size(), u"UTF-16"));
  }
  encoding = SniffEncodingName(text.data(), text.size());
  const int named = CodePageFromName(encoding.c_str());
  if (utf16Le || utf16Be) {
    if (encoding.empty() || IsUtf16CodePage(named)) {
      m_bUtf16NoMark = true;
      m_bBigEndian = utf16Be;
      m_unitSize = 2;
      if (encoding.empty()) encoding = utf16Be ? u"UTF-16BE" : u"UTF-16LE";
      return;
    }
  } else if (IsUtf16CodePage(named) || IsUtf32CodePage(named)) {
    // A name read from a byte file cannot be that of a 16- or 32-bit encoding.
    encoding.clear();
  }
  if (encoding.empty() && head[0] == '<') encoding = u"UTF-8";
}

void CXmlFile::Consumed() {
  position += bytesToRead;
  AddEvent(report, u"read", encoding.c_str(), kXmlReportEncoding | kXmlReportLength,
           bytesToRead / m_unitSize);
}

bool CXmlFile::ReadChunk(void* buffer, size_t& unitsKept) {
  if (std::fread(buffer, 1, bytesToRead, m_file) != bytesToRead) return FileError();
  size_t units = bytesToRead / m_unitSize;
  Consumed();
  const size_t removed = m_unitSize == 2 ? RemoveNulls(static_cast<char16_t*>(buffer), units)
                                         : RemoveNulls(static_cast<unsigned char*>(buffer), units);
  if (removed) {
    AddEvent(report, u"nulls_removed", nullptr, kXmlReportCount, removed);
    units -= removed;
  }
  if (m_unitSize == 2 && m_bBigEndian) {
    char16_t* p = static_cast<char16_t*>(buffer);
    for (size_t i = 0; i < units; ++i) p[i] = static_cast<char16_t>(p[i] << 8 | p[i] >> 8);
    AddEvent(report, u"endian_swap", nullptr, 0, -1);
  }
  unitsKept = units;
  return true;
}

bool CXmlFile::ReadText(std::u16string& text) {
  report.clear();
  text.clear();
  if (bytesToRead == 0) {
    AddEvent(report, u"read", encoding.c_str(), kXmlReportEncoding | kXmlReportLength, 0);
    return true;
  }
  size_t units = 0;
  if (IsUtf16()) {
    // Straight into the text: no conversion.
    text.resize((bytesToRead + 1) / 2);
    if (!ReadChunk(text.data(), units)) return false;
    text.resize(units);
    return true;
  }
  // The file's bytes where they lie when it can be mapped and holds no 0 byte to remove, else a
  // copy read from it. The pass that looks for 0 bytes also counts the units of UTF-8 text.
  plat::FileView view;
  std::unique_ptr<unsigned char[]> copy;
  const unsigned char* bytes = nullptr;
  size_t utf8Units = 0;
  bool zeroByte = true;
  if (view.Map(m_file, fileLength))
    utf8Units = plat::CountUtf8Units(view.Data() + position, bytesToRead, &zeroByte);
  if (!zeroByte) {
    bytes = view.Data() + position;
    units = bytesToRead;
    Consumed();
  } else {
    copy.reset(new unsigned char[bytesToRead]);
    if (!ReadChunk(copy.get(), units)) return false;
    bytes = copy.get();
    utf8Units = plat::CountUtf8Units(bytes, units);
  }
  if (encoding.empty()) {
    if (IsValidUtf8(bytes, units)) {
      encoding = u"UTF-8";
      AddEvent(report, u"read", encoding.c_str(), kXmlReportUpdate | kXmlReportEncoding, -1);
    }
    AddEvent(report, u"utf8_detection", nullptr, 0, -1);
  }
  // Count first, then convert into a buffer of exactly that size.
  CTextConverter converter(encoding.c_str(), bytes, units);
  if (converter.SourceCodePage() == kCodePageUtf8) {
    WidenUtf8Text(bytes, units, utf8Units, text);
  } else {
    const size_t count = converter.Convert(nullptr, 0, u"UTF-16");
    text.resize(count);
    text.resize(converter.Convert(text.data(), count, u"UTF-16"));
  }
  AddEvent(report, u"converted_to", u"UTF-16", kXmlReportEncoding | kXmlReportLength, text.size());
  return true;
}

bool CXmlFile::Close() {
  if (!m_file) return true;
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  return closed || FileError();
}

bool CXmlDocument::LoadFile(const char16_t* path, std::u16string& text, std::u16string* report,
                            int* flags) {
  CXmlFile file(flags ? *flags : 0);
  const bool opened = file.Open(path);
  if (report) *report = file.report;
  text.clear();
  if (!opened) return false;
  file.bytesToRead = file.fileLength - file.position;
  const bool read = file.ReadText(text);
  file.Close();
  file.flags &= ~kModeFlags;
  if (report) *report += file.report;
  if (flags) *flags = file.flags;
  return read;
}
