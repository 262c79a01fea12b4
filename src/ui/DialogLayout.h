// Where the main settings dialog puts its controls, in pixels of its client area, for each of
// the two pages.
#pragma once
#include <array>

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

// The layout for the page with template `pageId` (the basic page's for any other ID).
const DialogLayout& LayoutForPage(int pageId);
