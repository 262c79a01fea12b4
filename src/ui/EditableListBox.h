// A list box whose items are edited in place: a double-click opens an edit control over the
// item, right of its fixed prefix ("喊话n："); Enter or leaving the editor writes the text
// back and posts UM_EDITABLE_LIST_BOX_EDIT_END to the parent. While the user types, the text is
// held to 41 bytes of UTF-8.
#pragma once
#include "platform/framework/afx.h"

// Registered when the module loads. wParam = the edited item's index, lParam = 0. The parent
// takes it only as a hint that the item may have changed: it comes twice for one edit (Enter,
// then the editor's loss of focus) and also for Enter without an open edit.
extern const plat::UINT UM_EDITABLE_LIST_BOX_EDIT_END;

class CEditableListBox : public plat::CListBox {
 public:
  static constexpr int kEditorId = 101;

  CEditableListBox() = default;
  ~CEditableListBox() override;

  plat::CEdit m_editItem;  // the in-place editor, a child of the list box
  int m_nEditIndex = -1;   // the item being edited or last edited
  bool m_bEditing = false;

  void PreSubclassWindow() override;
  bool PreTranslateMessage(plat::MSG* msg) override;

  void BeginEdit();
  void EndEdit();

 protected:
  int OnCreate(plat::CREATESTRUCTW* cs);
  void OnVScroll(plat::UINT code, plat::UINT pos, plat::CWnd* bar);
  bool OnMouseWheel(plat::UINT flags, short delta, plat::POINT point);
  void LimitEditText();

  DECLARE_MESSAGE_MAP()

 private:
  void RedrawWhileEditing();
};
