// The advanced settings page (IDD_SETTING_ADVANCED): the quick-chat key set and its eight messages
// (edited in place in a list), the numeric-keypad combination presets and the five toggle
// hotkeys of the current scheme. Every change goes into the editing configuration at once,
// after the configuration's conflict checks.
#pragma once
#include <array>

#include "ui/EditableListBox.h"
#include "ui/KeyCapturePage.h"

class CDlgKeyforgeSetting2 : public CKeyCapturePage {
 public:
  CDlgKeyforgeSetting2();
  ~CDlgKeyforgeSetting2() override;

  CEditableListBox m_lbChat;
  std::array<int, 3> m_nNumCombo{};  // check boxes of presets 0, 1, 2
  int m_nChatKeySet = 1;             // radio group: 0 Alt+1~8, 1 Alt+F1~F8

  void DoDataExchange(plat::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // Fill every control from the current scheme.
  void RefreshControls();
  // Clear this page's settings of the current scheme.
  void RestoreDefaults();
  // The chat list's item height, 18 pixels at 96 DPI, at the page's DPI.
  void SetChatItemHeight();

 protected:
  template <int Preset>
  void OnNumComboClicked();
  template <int KeySet>
  void OnChatKeySetClicked();
  plat::LRESULT OnChatEditEnd(plat::WPARAM index, plat::LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  void SetChatItem(int index, const std::u16string& text);
  // The preset boxes show the preset of the current scheme.
  void ShowNumComboChecks();
};
