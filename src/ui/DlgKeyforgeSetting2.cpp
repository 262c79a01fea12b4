/*
 * Connects the advanced page's check boxes, radio buttons and chat list to the editing
 * configuration. Filling goes from the configuration through the member variables to the controls.
 * A click goes the other way, through UpdateData(true) and a setter; when the setter refuses, the
 * controls are put back and a message is shown. Chat texts arrive by the list's edit-end
 * notification.
 */
#include "ui/DlgKeyforgeSetting2.h"

#include "resource.h"
#include "ui/ChatText.h"
#include "ui/UiStrings.h"

using namespace plat;

namespace {

constexpr int kNumComboIds[] = {IDC_NUM_COMBO_0, IDC_NUM_COMBO_1, IDC_NUM_COMBO_2};
constexpr int kChatItemHeight = 18;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgKeyforgeSetting2, CDialog)
ON_BN_CLICKED(IDC_NUM_COMBO_0, &CDlgKeyforgeSetting2::OnNumComboClicked<0>)
ON_BN_CLICKED(IDC_NUM_COMBO_1, &CDlgKeyforgeSetting2::OnNumComboClicked<1>)
ON_BN_CLICKED(IDC_NUM_COMBO_2, &CDlgKeyforgeSetting2::OnNumComboClicked<2>)
ON_BN_CLICKED(IDC_CHAT_KEYS_DIGIT, &CDlgKeyforgeSetting2::OnChatKeySetClicked<0>)
ON_BN_CLICKED(IDC_CHAT_KEYS_FN, &CDlgKeyforgeSetting2::OnChatKeySetClicked<1>)
ON_REGISTERED_MESSAGE(UM_EDITABLE_LIST_BOX_EDIT_END, &CDlgKeyforgeSetting2::OnChatEditEnd)
END_MESSAGE_MAP()

CDlgKeyforgeSetting2::CDlgKeyforgeSetting2()
    : CKeyCapturePage(IDD_SETTING_ADVANCED, kToggleKeyBoxes) {}

CDlgKeyforgeSetting2::~CDlgKeyforgeSetting2() = default;

void CDlgKeyforgeSetting2::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_CHAT_LIST, m_lbChat);
  for (size_t i = 0; i < m_nNumCombo.size(); ++i) DDX_Check(dx, kNumComboIds[i], m_nNumCombo[i]);
  DDX_Radio(dx, IDC_CHAT_KEYS_DIGIT, m_nChatKeySet);
}

bool CDlgKeyforgeSetting2::OnInitDialog() {
  CDialog::OnInitDialog();
  SetChatItemHeight();
  // The prefixes sort into their own order.
  for (int i = 0; i < CKeyConfig::kQuickChatSlots; ++i) m_lbChat.AddString(ChatItemPrefix(i));
  // Needs the items added above, because each message replaces the item at its index.
  RefreshControls();
  return true;
}

void CDlgKeyforgeSetting2::SetChatItemHeight() {
  m_lbChat.SetItemHeight(0,
                         static_cast<UINT>(ScaleForDpi(kChatItemHeight, GetDpiForWindow(m_hWnd))));
}

void CDlgKeyforgeSetting2::RefreshControls() {
  const CKeyConfig& config = *m_pEditConfig;
  // Set before ShowNumComboChecks, whose UpdateData(false) sends this member to the radio buttons
  // along with the check boxes.
  m_nChatKeySet = config.m_nQuickChatIndex[config.m_nCurScheme];
  ShowNumComboChecks();
  ShowKeyBoxTexts();
  for (int i = 0; i < CKeyConfig::kQuickChatSlots; ++i) {
    std::string message;
    config.GetQuickChatMsg(-1, i, message);
    SetChatItem(i, Utf8ToWide(message));
  }
}

// The controls show what the restore really left, the quick-chat key set included.
void CDlgKeyforgeSetting2::RestoreDefaults() {
  RestoreAdvancedSettings(*m_pEditConfig);
  RefreshControls();
}

// At most one preset box is checked; unchecking the checked box switches the presets off.
template <int Preset>
void CDlgKeyforgeSetting2::OnNumComboClicked() {
  UpdateData(true);
  // The box was just unchecked. Index -1 equals none of 0, 1 and 2, so a later refresh leaves the
  // three boxes clear.
  if (!m_nNumCombo[Preset]) {
    m_pEditConfig->SetNumComboKeyIndex(-1, -1);
    return;
  }
  for (int i = 0; i < static_cast<int>(m_nNumCombo.size()); ++i)
    if (i != Preset) m_nNumCombo[i] = 0;
  UpdateData(false);
  KeyConflict blockedBy;
  // With preset 0 on, a click on box 2 makes the checks 0, 0, 1; if refused, rereading the stored
  // index brings back 1, 0, 0.
  if (!m_pEditConfig->SetNumComboKeyIndex(-1, Preset, &blockedBy)) {
    // The preset that stays on stays checked.
    ShowNumComboChecks();
    ShowUiMessage(SetRefusalText(*m_pEditConfig, blockedBy));
  }
}

template <int KeySet>
void CDlgKeyforgeSetting2::OnChatKeySetClicked() {
  const int before = m_nChatKeySet;
  UpdateData(true);
  // A click on the button already chosen skips the setter and its conflict check.
  if (m_nChatKeySet == before) return;
  KeyConflict blockedBy;
  if (!m_pEditConfig->SetQuickChatIndex(-1, KeySet, &blockedBy)) {
    // There are just two sets, so a refused 1 falls back to 0 and a refused 0 to 1.
    m_nChatKeySet = 1 - KeySet;
    ShowUiMessage(SetRefusalText(*m_pEditConfig, blockedBy));
    UpdateData(false);
  }
}

LRESULT CDlgKeyforgeSetting2::OnChatEditEnd(WPARAM wParam, LPARAM) {
  // Enter pressed before any edit posts index -1, which becomes a huge unsigned value and is
  // dropped here.
  if (wParam >= static_cast<WPARAM>(CKeyConfig::kQuickChatSlots)) return 0;
  const int index = static_cast<int>(wParam);
  const std::u16string item = m_lbChat.GetText(index);
  const size_t prefixLength = ChatItemPrefix(index).size();
  // The clamp keeps substr from throwing when the item is shorter than its prefix.
  const std::u16string text = item.substr(std::min(prefixLength, item.size()));
  m_pEditConfig->SetQuickChatMsg(-1, index, WideToUtf8(text));
  return 0;
}

void CDlgKeyforgeSetting2::ShowNumComboChecks() {
  const CKeyConfig& config = *m_pEditConfig;
  for (size_t i = 0; i < m_nNumCombo.size(); ++i)
    m_nNumCombo[i] = config.m_nNumComboKeyIndex[config.m_nCurScheme] == static_cast<int>(i) ? 1 : 0;
  UpdateData(false);
}

// Replaced in place, so the item keeps its index although the list sorts.
void CDlgKeyforgeSetting2::SetChatItem(int index, const std::u16string& text) {
  m_lbChat.DeleteString(static_cast<UINT>(index));
  m_lbChat.InsertString(index, ChatItemPrefix(index) + text);
}
