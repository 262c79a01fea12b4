// Standard output that says when what was written to it was lost. JSON output is written by
// WriteJson (KeyforgeJson.h), text for the terminal escaped by Printable (KeyforgeEscape.h).
#pragma once
#include <streambuf>

// While it lives, everything written to std::cout passes through it, and the cause of the
// first write that fails is kept.
class CheckedStandardOutput : public std::streambuf {
 public:
  CheckedStandardOutput();
  ~CheckedStandardOutput() override;
  CheckedStandardOutput(const CheckedStandardOutput&) = delete;
  CheckedStandardOutput& operator=(const CheckedStandardOutput&) = delete;
  // Flushes standard output: `code`, or kExitUsage said as Fail says it (with the cause) when
  // anything written to it was lost (a full disk, a closed pipe).
  int Finish(int code);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int sync() override;

 private:
  void Note();
  std::streambuf* inner_;
  bool failed_ = false;
  int error_ = 0;
};
