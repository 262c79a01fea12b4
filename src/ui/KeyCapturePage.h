// What the two settings pages share: a child dialog over the editing configuration whose key
// boxes capture key presses (KeyCapture.h). Enter and Escape never end a page.
#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "config/KeyConfig.h"
#include "platform/framework/afx.h"
#include "ui/KeyCapture.h"

class CKeyCapturePage : public plat::CDialog, private IKeyCaptureSite {
 public:
  template <size_t N>
  CKeyCapturePage(plat::UINT templateId, const std::array<KeyBox, N>& boxes)
      : plat::CDialog(templateId),
        m_pEditConfig(&CKeyConfig::GetEditConfig()),
        m_pBoxes(boxes.data()),
        m_nBoxes(N) {}

  bool PreTranslateMessage(plat::MSG* msg) override;
  void OnOK() override {}
  void OnCancel() override {}

  CKeyConfig* m_pEditConfig;

 protected:
  // The boxes never show an input-method composition window.
  void DetachInputMethods();
  // Every key box shows the text of its slot in the current scheme.
  void ShowKeyBoxTexts();
  void EmptyKeyBoxes();
  // A key box shows `text`: the end of it (the key itself) when it is wider than the box, and
  // in the box's tooltip, whole, with the binding the box edits.
  void ShowInBox(int id, const std::u16string& text);

 private:
  const KeyBox* FindBox(plat::HWND hwnd) const;
  void ShowBoxText(const KeyBox& box, const std::u16string& text) override;
  void ShowKeyRefused(const KeyConflict& heldBy) override;

  const KeyBox* m_pBoxes;
  size_t m_nBoxes;
  CKeyCapture m_capture;
  plat::CToolTipCtrl m_toolTip;
};
