/*
 * Registers message names with Windows; a null name gives 0.
 */
#include "platform/framework/message.h"

#include <windows.h>

namespace plat {

unsigned RegisterWindowMessageW(const char16_t* name) {
  return name ? ::RegisterWindowMessageW(reinterpret_cast<const wchar_t*>(name)) : 0;
}

}  // namespace plat
