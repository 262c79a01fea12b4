// Conversion of a loaded file's bytes from a named encoding to UTF-16, and the UTF-8 test that
// decides the encoding of files that name none.
#pragma once
#include <cstddef>

// Converts a buffer from a named encoding (see CodePageFromName) to UTF-16. Names the table does
// not know, and code pages this platform cannot convert, mean the system code page. Undecodable
// bytes never fail a conversion; they become U+FFFD.
class CTextConverter {
 public:
  CTextConverter(const char16_t* sourceEncoding, const void* source, size_t sourceBytes);

  // Converts into out (room for `capacity` units) and returns the units produced; with a null
  // out only counts. The target must be a UTF-16 name ("UTF-16", "UTF-16LE", ...): loading is the
  // only direction the module converts in; any other target gives 0.
  size_t Convert(char16_t* out, size_t capacity, const char16_t* targetEncoding);

  // The code page actually used for the source.
  int SourceCodePage() const { return m_nSourceCodePage; }

 private:
  size_t ConvertUtf16(char16_t* out, size_t capacity, bool bigEndian) const;
  size_t ConvertUtf32(char16_t* out, size_t capacity, bool bigEndian) const;
  size_t ConvertMultiByte(char16_t* out, size_t capacity) const;

  const unsigned char* m_pSource;
  size_t m_nSourceBytes;
  int m_nSourceCodePage;
};

// True when the bytes up to `length` or the first 0 byte look like UTF-8: lead bytes and their
// continuation bytes by the bit patterns only (overlong forms and surrogates are not checked).
bool IsValidUtf8(const unsigned char* data, size_t length);
