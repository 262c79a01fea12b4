// Reading a whole XML file into UTF-16: the byte-order mark, the encoding named inside the file
// (declaration or html meta charset), the UTF-8 check, conversion, and the load events.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Finds the encoding a document names at its start: the "encoding" of an XML declaration at
// offset 0, else the charset of an html meta Content-Type tag before the end of the head.
// Empty when it names none. Reads at most `length` units (and stops at a 0 unit).
std::u16string SniffEncodingName(const char16_t* text, size_t length);

// One file being loaded: opened, read once to the end, closed. Flags are the document's
// (kXmlDoc*); the byte-order-mark bits are set from the file.
class CXmlFile {
 public:
  explicit CXmlFile(int docFlags);
  ~CXmlFile();
  CXmlFile(const CXmlFile&) = delete;
  CXmlFile& operator=(const CXmlFile&) = delete;

  // Opens the file for reading and works out its encoding from its first 1024 bytes.
  bool Open(const char16_t* path);
  // Reads the rest of the file and converts it to UTF-16.
  bool ReadText(std::u16string& text);
  // Closes the file; a failure is recorded as "file_error".
  bool Close();

  int flags;
  std::u16string report;    // events of the current operation
  std::u16string encoding;  // name in force; empty while undetermined
  size_t fileLength = 0;
  size_t position = 0;  // bytes consumed, the byte-order mark included
  size_t bytesToRead = 0;

 private:
  bool IsUtf16() const;
  bool FileError();
  // Counts the bytesToRead bytes as read and records the "read" event.
  void Consumed();
  // Reads bytesToRead bytes into `buffer`, drops 0 units, swaps big-endian UTF-16; returns the
  // units kept or -1.
  bool ReadChunk(void* buffer, size_t& unitsKept);
  void DetectWithoutMark(const unsigned char* head, size_t length);

  std::FILE* m_file = nullptr;
  size_t m_unitSize = 1;
  bool m_bUtf16NoMark = false;  // UTF-16 content without a byte-order mark
  bool m_bBigEndian = false;    // UTF-16 units are big-endian
};
