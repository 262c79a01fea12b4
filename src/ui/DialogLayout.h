// Where the main settings dialog puts its controls, in pixels of its client area, for each of
// the two pages, and where the dialog goes on the screen.
#pragma once
#include <array>

#include "platform/framework/window.h"

struct ControlPosition {
  int id;
  int x, y;
};

struct DialogLayout {
  int pageId;                 // the template of the page shown
  int width, height;          // outer size of the dialog
  int pageWidth, pageHeight;  // the page at 0, 0
  std::array<ControlPosition, 7> controls;
};

// The layout for the page with template `pageId` (the basic page's for any other ID), in pixels
// of a 96-DPI display.
const DialogLayout& LayoutForPage(int pageId);
// The same at `dpi`: every size and position scaled by dpi / 96 (96 gives it unchanged).
DialogLayout LayoutForPage(int pageId, unsigned dpi);

// The top-left corner for a window `window` (screen coordinates) in the work area `work`: where
// it is if it lies inside, else moved in. A window larger than the work area in one direction
// keeps `keep` (a rectangle relative to the window's top-left corner: its caption and the
// buttons that close it) inside there, and as much of its top and left edge as that allows; if
// even `keep` is too large, its top and left edge win.
plat::POINT PlaceInWorkArea(const plat::RECT& window, const plat::RECT& keep,
                            const plat::RECT& work);
