#include "ui/DlgKeyforgeSetting1.h"

#include "resource.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CDlgKeyforgeSetting1, CDialog)
ON_BN_CLICKED(kOptionFields[0].box, &CDlgKeyforgeSetting1::OnOptionClicked)
ON_BN_CLICKED(kOptionFields[1].box, &CDlgKeyforgeSetting1::OnOptionClicked)
ON_BN_CLICKED(kOptionFields[2].box, &CDlgKeyforgeSetting1::OnOptionClicked)
ON_BN_CLICKED(kOptionFields[3].box, &CDlgKeyforgeSetting1::OnOptionClicked)
ON_BN_CLICKED(kOptionFields[4].box, &CDlgKeyforgeSetting1::OnOptionClicked)
ON_BN_CLICKED(kOptionFields[5].box, &CDlgKeyforgeSetting1::OnOptionClicked)
END_MESSAGE_MAP()

CDlgKeyforgeSetting1::CDlgKeyforgeSetting1() : CKeyCapturePage(IDD_SETTING_BASIC, kBasicKeyBoxes) {}

CDlgKeyforgeSetting1::~CDlgKeyforgeSetting1() = default;

void CDlgKeyforgeSetting1::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (size_t i = 0; i < kOptionCount; ++i) DDX_Check(dx, kOptionFields[i].box, m_nOptionCheck[i]);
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

void CDlgKeyforgeSetting1::OnOptionClicked(UINT id) {
  UpdateData(true);
  CKeyConfig& config = *m_pEditConfig;
  for (size_t i = 0; i < kOptionCount; ++i)
    if (kOptionFields[i].box == static_cast<int>(id))
      (config.*kOptionFields[i].field)[config.m_nCurScheme] = m_nOptionCheck[i] == 1;
}

void CDlgKeyforgeSetting1::ShowOptionChecks() {
  const CKeyConfig& config = *m_pEditConfig;
  for (size_t i = 0; i < kOptionCount; ++i)
    m_nOptionCheck[i] = (config.*kOptionFields[i].field)[config.m_nCurScheme] ? 1 : 0;
  UpdateData(false);
}
