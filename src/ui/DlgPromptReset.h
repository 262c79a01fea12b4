// The question asked before the system settings are restored: "确定" (also Enter) answers
// IDOK; "取消", Escape and the close box answer IDCANCEL. The caller acts on the answer.
#pragma once
#include "platform/framework/afx.h"

class CDlgPromptReset : public plat::CDialog {
 public:
  CDlgPromptReset();
  ~CDlgPromptReset() override;
};
