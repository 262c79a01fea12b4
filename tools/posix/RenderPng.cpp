// PNG of an SVG picture through librsvg and cairo.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

#include "KeyforgeMap.h"

namespace {

// cairo hands over the encoded PNG in pieces, so each call appends to the string behind closure
// instead of replacing it.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Every false return sets error. A parse failure leaves png as the caller passed it, while a later
// failure leaves it empty or partly written, so use png only on true.
bool RenderSvgToPng(const std::string& svg, std::string& png, std::string& error) {
  GError* failure = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &failure);
  if (!handle) {
    error = std::string("the picture does not read as SVG: ") + (failure ? failure->message : "");
    if (failure) g_error_free(failure);
    return false;
  }
  gdouble width = 0, height = 0;
  rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
  // Adding 0.5 before the cast rounds to the nearest pixel: 640.4 gives 640, 640.5 gives 641.
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport = {0, 0, width, height};
  // failure is still null here, as GLib requires, because a parse error has already returned.
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
  if (!drawn) {
    error = std::string("cannot draw the picture: ") + (failure ? failure->message : "");
    if (failure) g_error_free(failure);
  }
  cairo_destroy(cr);
  png.clear();
  // A failed drawing short-circuits the write, which keeps its own message in error.
  const bool written = drawn && cairo_surface_write_to_png_stream(surface, AppendBytes, &png) ==
                                    CAIRO_STATUS_SUCCESS;
  if (drawn && !written) error = "cannot make the PNG picture";
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return written;
}

// fontconfig keeps its font cache until the process ends; LeakSanitizer (the sanitizer build of
// the tool) is told so rather than reporting it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Stops LeakSanitizer from printing the list of suppressions it matched.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
