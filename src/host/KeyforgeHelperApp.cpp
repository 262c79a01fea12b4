// The module's static objects, in the order they must be set up: the language service, then
// the application object (the window message of the editable list box is registered by its own
// static object before either is used). Start-up itself runs once they all exist.
#include "host/KeyforgeHelperApp.h"

#include "lang/Lang.h"

vLang g_Lang;
CKeyforgeHelperApp theApp;

namespace {
constexpr char16_t kResourceLibrary[] = u"\\lang\\KeyforgeHelperRC.dll";
}

std::u16string CKeyforgeHelperApp::ResourceLibraryPath(const std::u16string& programPath) {
  // The folder ends in a backslash, so the path has two before "lang"; the loader reads them
  // as one.
  return plat::FolderOf(programPath) + kResourceLibrary;
}

bool CKeyforgeHelperApp::InitInstance() {
  // The program's path whatever its length: a path cut to a fixed buffer would load the
  // resource library from another folder.
  return InitInstanceFor(plat::GetModulePath(nullptr));
}

bool CKeyforgeHelperApp::InitInstanceFor(const std::u16string& programPath) {
  m_strModuleDir = plat::FolderOf(programPath);
  if (programPath.empty()) return false;
  plat::ModuleHandle library = plat::LoadLibraryW(ResourceLibraryPath(programPath).c_str());
  if (!library) return false;
  m_hResDll = library;  // kept for the life of the process
  g_Lang.Init(kModuleTypeKeyforge, m_hResDll, kLangChineseSimplified);
  return true;
}
