// The language service: texts by string identifier, translated by the platform's translation
// library when it has them and taken from the resource library otherwise; the thread's
// interface language; fonts and addresses from the platform configuration list.
#pragma once
#include <string>

#include "lang/PlatformConfigList.h"
#include "platform/module.h"

// Language codes of Init.
enum : int {
  kLangEnglish = 0,
  kLangChineseSimplified = 1,
  kLangChineseTraditional = 2,
};

// Kinds of GetString.
enum : int {
  kStringTranslated = 0,  // the translation library's text, else the resource string
  kStringAddress = 1,     // the platform list's "url" for the identifier, else the resource string
};

// This module always registers itself as module type 3: string n is asked for as 250000 + n.
constexpr int kModuleTypeKeyforge = 3;

class ILang {
 public:
  // 1 on success; 0 when the module type or language is unknown or the translation library
  // is missing or incomplete.
  virtual int Init(int moduleType, plat::ModuleHandle resModule, int language) = 0;
  // folder + fileName, or its "_tw" variant for traditional Chinese when that file exists.
  virtual std::u16string GetLocalizedFilePath(const char16_t* fileName, const char16_t* folder) = 0;
  virtual void* LoadLocalizedBitmap(const char16_t* fileName, const char16_t* folder) = 0;
  // The text of `id` into buffer (capacity units with the terminator); its length.
  virtual int GetStringToBuffer(int id, char16_t* buffer, int capacity) = 0;
  virtual std::u16string GetString(int id, int kind) = 0;
  virtual std::u16string GetFontFace(const char16_t* key, const char16_t* defaultFace) = 0;

 protected:
  ~ILang() = default;
};

class vLang : public ILang {
 public:
  // `module` is the module whose folder holds the "lang" folder; null means this module.
  explicit vLang(plat::ModuleHandle module = nullptr);

  int Init(int moduleType, plat::ModuleHandle resModule, int language) override;
  std::u16string GetLocalizedFilePath(const char16_t* fileName, const char16_t* folder) override;
  void* LoadLocalizedBitmap(const char16_t* fileName, const char16_t* folder) override;
  int GetStringToBuffer(int id, char16_t* buffer, int capacity) override;
  std::u16string GetString(int id, int kind) override;
  std::u16string GetFontFace(const char16_t* key, const char16_t* defaultFace) override;

  CPlatformConfigList& ConfigList() { return m_configList; }
  const std::u16string& LangFolder() const { return m_strLangFolder; }
  bool HasTranslationLibrary() const { return m_hTranslateDll != nullptr; }
  int Language() const { return m_nLanguage; }
  int IdOffset() const { return m_nIdOffset; }

 private:
  // The one-time loading step: folders, the platform list, the translation library.
  bool LoadOnce();
  void* Export(const char* name) const;
  // The translation of id + ID offset into the module-wide buffer; its length, 0 for none.
  int Translate(int id);
  std::u16string ResourceString(int id);

  int m_nModuleType = 255;
  plat::ModuleHandle m_hResModule = nullptr;
  int m_nIdOffset = 0;
  plat::ModuleHandle m_hTranslateDll = nullptr;
  std::u16string m_strLangFolder;
  std::u16string m_strModuleFolder;
  CPlatformConfigList m_configList;
  int m_nLanguage = 2;
  int m_bLoadDone = 0;
  plat::ModuleHandle m_hSelf;
};

// The module's language service (one of the module's static objects, host/KeyforgeHelperApp.cpp).
extern vLang g_Lang;
