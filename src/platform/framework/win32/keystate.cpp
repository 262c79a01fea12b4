/*
 * Forwards key-state queries to Windows; the test setter does nothing here.
 */
#include "platform/framework/keystate.h"

#include <windows.h>

namespace plat {

int16_t GetAsyncKeyState(int virtualKey) {
  return ::GetAsyncKeyState(virtualKey);
}

void SetAsyncKeyStateForTest(int, bool) {}

}  // namespace plat
