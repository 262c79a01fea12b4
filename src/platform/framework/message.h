// Registered window messages: RegisterWindowMessageW.
#pragma once

namespace plat {

// The message number registered for `name` in this process (Windows: in the session). Names
// compare without regard to ASCII case; the same name always gives the same number, one in
// 0xC000..0xFFFF. 0 for a null or empty name, or when the range is used up.
unsigned RegisterWindowMessageW(const char16_t* name);

}  // namespace plat
