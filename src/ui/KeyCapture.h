// The key capture of the settings pages: the user holds Ctrl and/or Alt and presses a key in a
// key box; the page turns the key-down into a key value before the edit control sees it,
// stores it in the box's slot and shows its text. Releasing a modifier without pressing
// another key empties the box. Both pages run this one routine over their own box tables.
#pragma once
#include <string>

#include "ui/KeySlots.h"

// What a page has to do on screen while it captures keys.
class IKeyCaptureSite {
 public:
  virtual void ShowBoxText(const KeyBox& box, const std::u16string& text) = 0;
  // A key was refused: the box is already emptied; the page tells the user which binding of
  // the scheme (`heldBy`) holds the key.
  virtual void ShowKeyRefused(const KeyConflict& heldBy) = 0;

 protected:
  ~IKeyCaptureSite() = default;
};

enum class KeyEvent { KeyDown, KeyUp, Other };  // WM_(SYS)KEYDOWN, WM_(SYS)KEYUP, the rest

class CKeyCapture {
 public:
  // One message addressed to `box` (null for any other window of the page). `ctrlDown` and
  // `altDown` are the physical key state when the message is handled. Returns true when the
  // message is consumed; false passes it on to the dialog's default pre-translation.
  bool Filter(KeyEvent event, unsigned code, const KeyBox* box, bool ctrlDown, bool altDown,
              CKeyConfig& config, IKeyCaptureSite& site);

  // Set while Ctrl or Alt has been pressed alone.
  bool IsModifierPending() const { return m_bPendingModifier; }

 private:
  bool m_bPendingModifier = false;
};
