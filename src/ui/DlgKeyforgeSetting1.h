// The basic settings page (IDD_SETTING_BASIC): the hero's six skill keys, the six keypad inventory
// keys, five free remaps, the combination remap, the three mouse keys and six option switches
// of the current scheme. Every accepted key and every click changes the editing configuration
// at once; the page keeps no copy and never saves.
#pragma once
#include <array>

#include "config/KeyConfigFields.h"
#include "ui/KeyCapturePage.h"

class CDlgKeyforgeSetting1 : public CKeyCapturePage {
 public:
  CDlgKeyforgeSetting1();
  ~CDlgKeyforgeSetting1() override;

  // Check values of the option boxes, in the order of kOptionFields.
  std::array<int, kOptionCount> m_nOptionCheck{};

  void DoDataExchange(plat::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // Fill every control from the current scheme.
  void RefreshControls();
  // Clear every setting of this page in the current scheme (the combination key is cleared by
  // the advanced page's restore, which always follows).
  void RestoreDefaults();
  // Put the recommended keys and options into the current scheme.
  void ApplyRecommended();

 protected:
  // Any option box: stores its check in its field of the current scheme.
  void OnOptionClicked(plat::UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  void ShowOptionChecks();
};
