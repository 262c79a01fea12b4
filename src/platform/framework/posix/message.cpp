// Registered window messages outside Windows: a process-wide table of names. It may be used
// while static objects are built, so it is created on first use and never destroyed.
#include "platform/framework/message.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/error.h"

namespace plat {
namespace {

constexpr unsigned kFirstRegisteredMessage = 0xC000;
constexpr unsigned kLastRegisteredMessage = 0xFFFF;

struct MessageTable {
  std::mutex lock;
  std::vector<std::u16string> names;  // message kFirstRegisteredMessage + i is names[i]
};

MessageTable& Table() {
  static MessageTable* table = new MessageTable;
  return *table;
}

}  // namespace

unsigned RegisterWindowMessageW(const char16_t* name) {
  if (!name || !*name) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  const std::u16string key = AsciiLower(std::u16string(name));
  MessageTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  for (size_t i = 0; i < table.names.size(); ++i)
    if (table.names[i] == key) return kFirstRegisteredMessage + static_cast<unsigned>(i);
  if (table.names.size() > kLastRegisteredMessage - kFirstRegisteredMessage) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  table.names.push_back(key);
  return kFirstRegisteredMessage + static_cast<unsigned>(table.names.size() - 1);
}

}  // namespace plat
