// Key state on the headless side: held keys are whatever the test says.
#include "platform/framework/keystate.h"

#include <array>
#include <cstddef>

namespace plat {
namespace {
std::array<bool, 256> g_keyDown{};
}

int16_t GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return g_keyDown[static_cast<size_t>(virtualKey)] ? static_cast<int16_t>(0x8000) : 0;
}

void SetAsyncKeyStateForTest(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey <= 255) g_keyDown[static_cast<size_t>(virtualKey)] = down;
}

}  // namespace plat
