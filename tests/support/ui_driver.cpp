// What the window tests' user does the same way on both backends: key sequences made of single
// key presses and releases.
#include "support/ui_driver.h"

namespace ui {

void PressKey(int vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void PressChord(std::initializer_list<int> vks) {
  for (int vk : vks) KeyDown(vk);
  for (auto it = std::rbegin(vks); it != std::rend(vks); ++it) KeyUp(*it);
}

void PressKeyIn(HWND control, int vk) {
  FocusOn(control);
  PressKey(vk);
}

void PressChordIn(HWND control, std::initializer_list<int> vks) {
  FocusOn(control);
  PressChord(vks);
}

}  // namespace ui
