// What the settings window tests share: the resource library as the resource source, no window
// left from another test and a default editing configuration for every test. The tests run on
// both window backends (support/ui_driver.h).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "lang/Lang.h"
#include "platform/framework/afx.h"
#include "platform/module.h"
#include "platform/resource.h"
#include "platform/test_paths.h"
#include "resource.h"
#include "support/ui_driver.h"

namespace uitest {

inline plat::ModuleHandle ResourceLibrary() {
  static plat::ModuleHandle module =
      plat::LoadLibraryW(testpaths::BuildPath("lang/KeyforgeHelperRC.dll").c_str());
  return module;
}

// The text of string `id` in the resource library, as the windows show it.
inline std::u16string ResourceString(unsigned id) {
  return plat::LoadResourceString(ResourceLibrary(), id);
}

// The language service as module start-up leaves it: texts from the resource library.
inline void InitLanguageService() {
  static const int done =
      g_Lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseSimplified);
  (void)done;
}

// The direct children of `parent` that come from its template, in order: pages and tooltips
// are made by the code, not by the template.
inline std::vector<plat::HWND> TemplateChildren(plat::HWND parent) {
  std::vector<plat::HWND> children;
  for (plat::HWND child : ui::Children(parent)) {
    const std::u16string cls = ui::ClassName(child);
    if (cls != u"#32770" && cls != u"tooltips_class32") children.push_back(child);
  }
  return children;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ResourceLibrary(), nullptr) << "resource library not built";
    InitLanguageService();
    saved_ = plat::GetCurrentResourceHandle();
    plat::SetCurrentResourceHandle(ResourceLibrary());
    ui::Reset();
    Config().ResetToDefaults();
    Config().m_strProfilePath.clear();
  }
  void TearDown() override {
    ui::Reset();
    plat::SetCurrentResourceHandle(saved_);
  }

  static CKeyConfig& Config() { return CKeyConfig::GetEditConfig(); }
  static plat::HWND Item(const plat::CWnd& parent, int id) {
    return plat::GetDlgItem(parent.m_hWnd, id);
  }
  static std::u16string Text(const plat::CWnd& parent, int id) {
    return ui::Text(Item(parent, id));
  }
  static bool Checked(const plat::CWnd& parent, int id) { return ui::Checked(Item(parent, id)); }

 private:
  plat::ModuleHandle saved_ = nullptr;
};

}  // namespace uitest
