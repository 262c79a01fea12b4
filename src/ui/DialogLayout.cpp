#include "ui/DialogLayout.h"

#include <algorithm>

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

DialogLayout LayoutForPage(int pageId, unsigned dpi) {
  DialogLayout layout = LayoutForPage(pageId);
  auto scale = [dpi](int& pixels) { pixels = plat::ScaleForDpi(pixels, dpi); };
  for (int* value : {&layout.width, &layout.height, &layout.pageWidth, &layout.pageHeight})
    scale(*value);
  for (ControlPosition& control : layout.controls) {
    scale(control.x);
    scale(control.y);
  }
  return layout;
}

namespace {

// One direction of PlaceInWorkArea: the window's start `pos` and `size`, the part to keep from
// keepStart to keepEnd (relative to the window's start), the work area from workStart to
// workEnd.
int PlaceSpan(int pos, int size, int keepStart, int keepEnd, int workStart, int workEnd) {
  if (size <= workEnd - workStart) return std::clamp(pos, workStart, workEnd - size);
  // As near the window's own start as keeping the end of `keep` in view allows; the start of
  // `keep` wins over its end.
  return std::max(std::min(workStart, workEnd - keepEnd), workStart - keepStart);
}

}  // namespace

plat::POINT PlaceInWorkArea(const plat::RECT& window, const plat::RECT& keep,
                            const plat::RECT& work) {
  return plat::POINT{
      PlaceSpan(window.left, window.Width(), keep.left, keep.right, work.left, work.right),
      PlaceSpan(window.top, window.Height(), keep.top, keep.bottom, work.top, work.bottom)};
}
