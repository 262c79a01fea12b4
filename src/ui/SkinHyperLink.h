// A static text control turned into a link: it draws its text itself in one of three colours
// (normal, hovered, visited) with a 12-pixel font (at 96 DPI, scaled to the window's DPI), shows
// the hand cursor, fits itself to its
// text and tells its parent about clicks with UM_SKIN_HYPERLINK_CLICKED.
#pragma once
#include <string>

#include "platform/framework/afx.h"

// Posted to the parent on every click: wParam = the control's ID, lParam = 0.
constexpr plat::UINT UM_SKIN_HYPERLINK_CLICKED = plat::WM_USER + 101;

class CSkinHyperLink : public plat::CStatic {
 public:
  CSkinHyperLink() = default;
  ~CSkinHyperLink() override;

  bool m_bHover = false;
  bool m_bVisited = false;
  bool m_bUseUnderline = true;
  bool m_bAutoSize = true;      // fit to the text when subclassed, created or given a new text
  bool m_bTransparent = true;   // don't fill the background
  std::u16string m_strTipText;  // empty: no tooltip
  plat::COLORREF m_crHover = 0xFFFFFF;
  plat::COLORREF m_crVisited = 0xFFFFFF;
  plat::COLORREF m_crNormal = 0xFFFFFF;
  plat::COLORREF m_crBackground = 0xF0F0F0;
  plat::CToolTipCtrl m_toolTip;
  plat::CFont m_fontNormal;
  plat::CFont m_fontUnderline;

  void PreSubclassWindow() override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  // After the window's DPI changed: new fonts, fitted to the text again.
  void UpdateForDpi();

 protected:
  int OnCreate(plat::CREATESTRUCTW* cs);
  void OnPaint();
  bool OnSetCursor(plat::CWnd* wnd, plat::UINT hitTest, plat::UINT message);
  void OnMouseMove(plat::UINT flags, plat::POINT point);
  plat::LRESULT OnMouseLeave(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnSetText(plat::WPARAM, plat::LPARAM);
  void OnClicked();

  DECLARE_MESSAGE_MAP()

 private:
  void AddNotifyStyle();
  void FitToText();
  void SetUpToolTip();
  void CreateFonts();
};
