#include "ui/DlgKeyforgeSetting1.h"

#include "resource.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CDlgKeyforgeSetting1, CDialog)
ON_BN_CLICKED(IDC_DISABLE_LWIN, &CDlgKeyforgeSetting1::OnOptionClicked<0>)
ON_BN_CLICKED(IDC_LOCK_MOUSE, &CDlgKeyforgeSetting1::OnOptionClicked<1>)
ON_BN_CLICKED(IDC_SHOW_FBLOOD, &CDlgKeyforgeSetting1::OnOptionClicked<2>)
ON_BN_CLICKED(IDC_SHOW_EBLOOD, &CDlgKeyforgeSetting1::OnOptionClicked<3>)
ON_BN_CLICKED(IDC_VIEW_NO_DRAG, &CDlgKeyforgeSetting1::OnOptionClicked<4>)
ON_BN_CLICKED(IDC_START_JSQ, &CDlgKeyforgeSetting1::OnOptionClicked<5>)
END_MESSAGE_MAP()

CDlgKeyforgeSetting1::CDlgKeyforgeSetting1() : CKeyCapturePage(IDD_SETTING_BASIC, kBasicKeyBoxes) {}

CDlgKeyforgeSetting1::~CDlgKeyforgeSetting1() = default;

void CDlgKeyforgeSetting1::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (size_t i = 0; i < kOptionBoxes.size(); ++i)
    DDX_Check(dx, kOptionBoxes[i].id, m_nOptionCheck[i]);
}

bool CDlgKeyforgeSetting1::OnInitDialog() {
  CDialog::OnInitDialog();
  DetachInputMethods();
  RefreshControls();
  return true;
}

void CDlgKeyforgeSetting1::RefreshControls() {
  ShowKeyBoxTexts();
  ShowOptionChecks();
}

// The combination boxes are emptied too, although their keys are cleared only by the
// advanced page's restore that follows.
void CDlgKeyforgeSetting1::RestoreDefaults() {
  RestoreBasicSettings(*m_pEditConfig);
  EmptyKeyBoxes();
  ShowOptionChecks();
}

// The boxes show the recommended keys as written in the table ("Alt+1"); a later refresh
// shows the stored values in the usual form ("Alt + 1").
void CDlgKeyforgeSetting1::ApplyRecommended() {
  ApplyRecommendedSettings(*m_pEditConfig);
  EmptyKeyBoxes();
  for (const RecommendedKey& key : kRecommendedKeys) ShowInBox(key.boxId, key.text);
  ShowOptionChecks();
}

template <size_t Index>
void CDlgKeyforgeSetting1::OnOptionClicked() {
  UpdateData(true);
  CKeyConfig& config = *m_pEditConfig;
  (config.*kOptionBoxes[Index].field)[config.m_nCurScheme] = m_nOptionCheck[Index] == 1;
}

void CDlgKeyforgeSetting1::ShowOptionChecks() {
  const CKeyConfig& config = *m_pEditConfig;
  for (size_t i = 0; i < kOptionBoxes.size(); ++i)
    m_nOptionCheck[i] = (config.*kOptionBoxes[i].field)[config.m_nCurScheme] ? 1 : 0;
  UpdateData(false);
}
