// Resources: string tables and dialog templates of a module, and the framework's current
// resource handle (the module that dialogs and strings come from by default).
//
// On Windows a module is a DLL and its resources are read with the resource API. Elsewhere
// LoadLibraryW("...\\X.dll") of a file that has no shared-object twin loads the compiled
// resource file "X.res" beside it as a resource-only module, so the same identifiers give the
// same texts and templates on every platform.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/module.h"

namespace plat {

// LoadStringW: copies string `id` of `module` into buf, cut to cap - 1 units and terminated.
// Returns the number of units copied without the NUL; 0 when the string does not exist (buf
// then holds an empty string) or when cap is 0.
int LoadStringW(ModuleHandle module, unsigned id, char16_t* buf, int cap);

// The whole string `id` (empty when missing).
std::u16string LoadResourceString(ModuleHandle module, unsigned id);

// The raw bytes of a resource: a DLGTEMPLATE or DLGTEMPLATEEX for dialogs. The bytes belong
// to the module and stay valid while it is loaded.
struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  explicit operator bool() const { return data != nullptr; }
};

// FindResource + LoadResource + LockResource of dialog template `id`; empty when missing.
ResourceBytes FindDialogTemplate(ModuleHandle module, unsigned id);

// One control of a dialog template. The predefined classes, given in a template either as an
// atom or by name in any case, are spelled "Button", "Edit", "Static", "ListBox", "ScrollBar"
// and "ComboBox"; other class names are kept as written.
struct DialogItem {
  int id = -1;  // -1 (IDC_STATIC) for controls without an identifier
  std::u16string className;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  uint32_t helpId = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::u16string text;
  int textResource = -1;  // an ordinal in place of the text (an icon or bitmap id), else -1
  std::vector<uint8_t> creationData;
};

// A parsed dialog template (either format). Rectangles are in dialog units.
struct DialogTemplate {
  bool extended = false;  // DLGTEMPLATEEX
  uint32_t style = 0;
  uint32_t exStyle = 0;
  uint32_t helpId = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::u16string menu;       // empty: no menu (an ordinal menu is given as "#<number>")
  std::u16string className;  // empty: the standard dialog class
  std::u16string caption;
  // Present when the style has DS_SETFONT (or DS_SHELLFONT).
  bool hasFont = false;
  uint16_t pointSize = 0;
  uint16_t weight = 0;
  bool italic = false;
  uint8_t charset = 0;
  std::u16string faceName;
  std::vector<DialogItem> items;

  // The first item with this identifier, or null.
  const DialogItem* FindItem(int id) const;
};

// Parses the bytes of a dialog template. False when they are truncated or malformed.
bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& out);

// FindDialogTemplate + ParseDialogTemplate.
bool LoadDialogTemplate(ModuleHandle module, unsigned id, DialogTemplate& out);

// The framework's current resource handle (AfxGetResourceHandle / AfxSetResourceHandle):
// this module until something else is set.
ModuleHandle GetCurrentResourceHandle();
void SetCurrentResourceHandle(ModuleHandle module);

// AfxLoadString: LoadStringW from the current resource handle.
int AfxLoadString(unsigned id, char16_t* buf, int cap);

// Style bits of dialog templates that the code reading them needs by name.
constexpr uint32_t kDsSetFont = 0x40;
constexpr uint32_t kDsFixedSys = 0x08;

}  // namespace plat
