/*
 * Puts a stream buffer between std::cout and the buffer it had, and keeps errno of the first write
 * that falls short, so that Finish can turn lost output into a failing exit code.
 */
#include "KeyforgeOutput.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "KeyforgeArgs.h"
#include "KeyforgeJson.h"

void WriteJson(const Json& value, std::ostream& out) {
  out << value.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

CheckedStandardOutput::CheckedStandardOutput() : inner_(std::cout.rdbuf(this)) {}

CheckedStandardOutput::~CheckedStandardOutput() {
  std::cout.rdbuf(inner_);
}

int CheckedStandardOutput::Finish(int code) {
  // The flush comes before the test because a full disk or closed pipe may show only when buffered
  // bytes leave.
  std::cout.flush();
  if (!failed_ && std::cout) return code;
  Fail(kExitUsage, "",
       "cannot write to standard output: " +
           std::string(error_ ? std::strerror(error_) : "the output was refused") +
           "; what was written is incomplete");
  return kExitUsage;
}

CheckedStandardOutput::int_type CheckedStandardOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  // Cleared so that an old errno isn't taken for the cause; if it stays 0, Finish says the output
  // was refused.
  errno = 0;
  const int_type written = inner_->sputc(traits_type::to_char_type(c));
  if (traits_type::eq_int_type(written, traits_type::eof())) Note();
  return written;
}

std::streamsize CheckedStandardOutput::xsputn(const char* text, std::streamsize n) {
  errno = 0;
  const std::streamsize written = inner_->sputn(text, n);
  if (written != n) Note();
  return written;
}

int CheckedStandardOutput::sync() {
  errno = 0;
  const int result = inner_->pubsync();
  if (result != 0) Note();
  return result;
}

void CheckedStandardOutput::Note() {
  if (failed_) return;
  failed_ = true;
  error_ = errno;
}
