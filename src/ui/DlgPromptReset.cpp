/*
 * Binds the restore question to its dialog template, adding no handlers.
 */
#include "ui/DlgPromptReset.h"

#include "resource.h"

CDlgPromptReset::CDlgPromptReset() : plat::CDialog(IDD_PROMPT_RESET) {}

CDlgPromptReset::~CDlgPromptReset() = default;
