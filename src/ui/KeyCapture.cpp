#include "ui/KeyCapture.h"

namespace {
constexpr unsigned kVkReturn = 0x0D;
}

bool CKeyCapture::Filter(KeyEvent event, unsigned code, const KeyBox* box, bool ctrlDown,
                         bool altDown, CKeyConfig& config, IKeyCaptureSite& site) {
  if (event == KeyEvent::KeyUp) {
    if (!m_bPendingModifier) return false;
    // A modifier released alone: the box drops the prefix it showed; its key stays stored.
    if (box && box->showsPrefix) site.ShowBoxText(*box, std::u16string());
    m_bPendingModifier = false;
    return true;
  }
  if (event != KeyEvent::KeyDown) return false;
  // Enter never reaches the dialog manager from a page, so it never closes the dialog.
  if (code == kVkReturn) return true;

  const CapturedKey key = ComposeCapturedKey(code & 0xFF, ctrlDown, altDown);
  if (box && box->showsPrefix) site.ShowBoxText(*box, key.prefix);
  if (key.isModifierOnly) {
    m_bPendingModifier = true;
    return false;
  }
  m_bPendingModifier = false;
  if (!box) return false;

  KeyConflict heldBy;
  switch (CaptureIntoSlot(config, box->slot, key, &heldBy)) {
    case CaptureResult::Stored:
      site.ShowBoxText(*box, key.text);
      break;
    case CaptureResult::Cleared:
      site.ShowBoxText(*box, std::u16string());
      break;
    case CaptureResult::Refused:
      site.ShowBoxText(*box, std::u16string());
      site.ShowKeyRefused(heldBy);
      break;
  }
  return true;
}
