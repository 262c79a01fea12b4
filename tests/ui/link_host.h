// A dialog on template 134 whose restore label is a hyperlink and that records the link's
// click messages instead of acting on them.
#pragma once
#include <vector>

#include "platform/framework/afx.h"
#include "resource.h"
#include "ui/SkinHyperLink.h"

class LinkHost : public plat::CDialog {
 public:
  LinkHost() : plat::CDialog(IDD_KEYFORGE_HELPER) {}
  void DoDataExchange(plat::CDataExchange* dx) override {
    plat::DDX_Control(dx, IDC_LINK_RESTORE, link);
  }
  plat::LRESULT OnLink(plat::WPARAM id, plat::LPARAM lParam);

  CSkinHyperLink link;
  std::vector<int> clicks;
  std::vector<plat::LPARAM> clickParams;
  DECLARE_MESSAGE_MAP()
};
