// Physical key state, as GetAsyncKeyState reports it: the high bit (the result is negative)
// is set while the key is held.
#pragma once
#include <cstdint>

namespace plat {

int16_t GetAsyncKeyState(int virtualKey);

// Headless builds only: tests say which keys are held. A no-op where real key state exists.
void SetAsyncKeyStateForTest(int virtualKey, bool down);

}  // namespace plat
