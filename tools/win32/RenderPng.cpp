// The Windows build of the tool writes the keyboard picture as SVG only: the SVG renderer it
// uses elsewhere (librsvg) is a Linux library.
#include "KeyforgeMap.h"

bool RenderSvgToPng(const std::string&, std::string&, std::string& error) {
  error = "this build writes SVG only; the Linux build of keyforge writes PNG";
  return false;
}
