// import's JSON reader on arbitrary bytes: it answers with values or a fault, never a crash, and
// in time that grows with the text. Values it takes, put into a scheme as import puts them and
// exported, read back whole and give the same JSON from another scheme: export after import is
// the same JSON.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KeyforgeSchemeJson.h"
#include "config/KeyConfig.h"
#include "config/KeyScheme.h"

namespace {

#define CHECK(cond)                \
  do {                             \
    if (!(cond)) __builtin_trap(); \
  } while (0)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // import reads no more than this.
  if (size > kMaxSchemeJsonBytes) return 0;
  SchemeValues values;
  std::string error;
  if (!ReadSchemeJson(std::string(reinterpret_cast<const char*>(data), size), values, error)) {
    CHECK(!error.empty());
    return 0;
  }
  CKeyConfig config;
  ApplyScheme(config, 0, values);
  const std::string text = SchemeJsonText(config, 0);

  SchemeValues again;
  CHECK(ReadSchemeJson(text, again, error));
  CKeyConfig copy;
  CHECK(ApplyScheme(copy, 2, again).empty());
  CHECK(SchemeJsonText(copy, 2) == text);
  return 0;
}
