// The modal settings window: one of the two pages at a time, and along the bottom the controls
// that act on the whole configuration (remapping on, scheme, page switch, the restore and
// recommended links, OK and Cancel). It edits only the editing configuration; the caller saves
// and adopts it after IDOK.
#pragma once
#include "config/KeyConfig.h"
#include "platform/framework/afx.h"
#include "ui/DlgKeyforgeSetting1.h"
#include "ui/DlgKeyforgeSetting2.h"
#include "ui/SkinHyperLink.h"

class CDlgKeyforgeHelper : public plat::CDialog {
 public:
  CDlgKeyforgeHelper();
  ~CDlgKeyforgeHelper() override;

  CDlgKeyforgeSetting1 m_pageBasic;
  CDlgKeyforgeSetting2 m_pageAdvanced;
  CSkinHyperLink m_linkRestore;
  CSkinHyperLink m_linkRecommend;
  int m_nCurPage;  // template of the page shown
  int m_nEnableCheck = 0;
  plat::CButton m_btnSwitch;
  plat::CButton m_btnOK;
  plat::CButton m_btnCancel;
  CKeyConfig* m_pEditConfig;
  plat::CComboBox m_cbScheme;

  void DoDataExchange(plat::CDataExchange* dx) override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  bool OnInitDialog() override;

  // Sizes the dialog for the page shown and places the page and the bottom controls, in pixels
  // of a 96-DPI display scaled to the dialog's DPI.
  void LayoutControls();
  // Moves the dialog into the work area of its monitor (see PlaceInWorkArea).
  void KeepInWorkArea();

 protected:
  int OnCreate(plat::CREATESTRUCTW* cs);
  void OnSwitchPage();
  void OnOKClicked();
  void OnCancelClicked();
  plat::LRESULT OnLinkClick(plat::WPARAM id, plat::LPARAM);
  void OnEnableClick();
  void OnSchemeChange();
  plat::LRESULT OnDpiChanged(plat::WPARAM wParam, plat::LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
