#include "ui/DialogLayout.h"

#include "resource.h"

namespace {

constexpr int kIdOk = 1, kIdCancel = 2;

// The advanced page is shorter: everything below it moves up by 25 pixels.
constexpr DialogLayout kLayouts[] = {
    {IDD_SETTING_BASIC,
     749,
     498,
     743,
     378,
     {{{IDC_ENABLE_CHECK, 20, 393},
       {IDC_SCHEME_COMBO, 122, 393},
       {IDC_SWITCH_PAGE, 20, 428},
       {IDC_LINK_RESTORE, 120, 433},
       {IDC_LINK_RECOMMEND, 220, 433},
       {kIdOk, 570, 418},
       {kIdCancel, 650, 418}}}},
    {IDD_SETTING_ADVANCED,
     641,
     472,
     661,
     353,
     {{{IDC_ENABLE_CHECK, 20, 368},
       {IDC_SCHEME_COMBO, 122, 368},
       {IDC_SWITCH_PAGE, 20, 403},
       {IDC_LINK_RESTORE, 120, 408},
       {IDC_LINK_RECOMMEND, 220, 408},
       {kIdOk, 466, 393},
       {kIdCancel, 546, 393}}}},
};

}  // namespace

const DialogLayout& LayoutForPage(int pageId) {
  return pageId == IDD_SETTING_ADVANCED ? kLayouts[1] : kLayouts[0];
}
