/*
 * Loads the key file through a narrow name, and reads or writes other files by their UTF-16 names.
 * The ConfigFile constructor only records how conversion and loading went; NeedOpened and
 * NeedLoaded later turn that record into a message and an exit code. ReadInputFile hands its
 * failure back as text, while WriteOutputFile reports it through Fail.
 */
#include "KeyforgeFiles.h"

#include <cstdio>
#include <memory>

#include "KeyforgeArgs.h"
#include "KeyforgeEscape.h"
#include "keys/KeyText.h"
#include "platform/error.h"
#include "platform/file.h"

ConfigFile::ConfigFile(const std::string& utf8Path) : path(utf8Path) {
  std::u16string wide;
  // The conversion to the narrow name runs only for valid UTF-8; if either step fails, nameOk
  // stays false and Load does nothing.
  nameOk = ExactWide(utf8Path, wide) && ConvertConfigPath(wide, name);
  Load();
}

void ConfigFile::Load() {
  if (nameOk) loaded = LoadKeyFile(config, name, u"", &report);
}

std::string NameFault(const std::string& utf8Path) {
  std::u16string wide;
  // Repeats the constructor's first step to tell which of its two steps failed.
  if (!ExactWide(utf8Path, wide))
    return "the file name is not valid UTF-8; name the file in UTF-8 (or rename it)";
  return "the path does not fit 259 bytes or has no exact spelling in the system code page";
}

int NeedOpened(const ConfigFile& file) {
  // The name is tested before the report, because without a usable name no load has filled the
  // report in.
  if (!file.nameOk) return Fail(kExitUsage, file.path, NameFault(file.path));
  if (!file.report.opened) return Fail(kExitUsage, file.path, file.report.fault);
  return kExitDone;
}

int NeedLoaded(const ConfigFile& file, const std::string& notLoaded) {
  // Any nonzero code is a failure, so a file that cannot be opened gives 2 and one that opens but
  // does not load gives 1.
  if (const int code = NeedOpened(file)) return code;
  return file.loaded ? kExitDone : Fail(kExitRefused, file.path, notLoaded);
}

int NeedLoaded(const ConfigFile& file) {
  return NeedLoaded(file, "does not load (" + file.report.fault + "); see keyforge check");
}

bool ExactWide(const std::string& utf8, std::u16string& wide) {
  if (!IsUtf8(utf8)) return false;
  wide = Utf8ToWide(utf8);
  return true;
}

std::string ReadInputFile(const std::string& utf8Name, size_t limit, plat::ReadSource source,
                          std::string& bytes) {
  bytes.clear();
  std::u16string wide;
  if (!ExactWide(utf8Name, wide)) return NameFault(utf8Name);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::OpenFileForRead(wide.c_str(), source),
                                                       &std::fclose);
  if (!file) return "cannot open the file: " + FileErrorText(plat::GetLastError());
  // A regular file says its size before anything is read; a pipe is read up to one byte past
  // the limit.
  const long long length = plat::FileLength(file.get());
  const auto tooLarge = [&](const std::string& size) {
    return "the file has " + size + " bytes; at most " + std::to_string(limit) + " are read";
  };
  // The cast keeps the comparison signed; a negative length would otherwise turn into a huge
  // unsigned number and be refused.
  if (length > static_cast<long long>(limit)) return tooLarge(std::to_string(length));
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    // Exactly `limit` bytes pass. With a limit of 100000, a first chunk of 65536 is kept and a
    // second of 34465 makes 100001, which is refused with the first chunk still in `bytes`.
    if (bytes.size() + n > limit) return tooLarge("more than " + std::to_string(limit));
    bytes.append(buffer, n);
  }
  // fread gives 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(file.get()))
    return "cannot read the file: " + FileErrorText(plat::GetLastError());
  return "";
}

std::string WriteFailureText() {
  // Reads the platform's last error, so call this right after the failed save, before another
  // platform call can replace it.
  const unsigned error = plat::GetLastError();
  if (error == plat::kErrorAccessDenied)
    return "access denied (the file is read-only, or the file or its folder may not be written, "
           "or its owner cannot be kept)";
  if (error == plat::kErrorDiskFull) return "the disk is full";
  return WideToUtf8(plat::FormatErrorMessage(error));
}

int WriteOutputFile(const ConfigFile& source, const std::string& utf8Name,
                    const std::string& bytes) {
  std::u16string wide, sourceWide;
  if (!ExactWide(utf8Name, wide)) return Fail(kExitUsage, utf8Name, NameFault(utf8Name));
  // Must come before the write, which would replace the key file's contents. A source path that is
  // not valid UTF-8 has no UTF-16 name to compare, so the test is skipped for it.
  if (ExactWide(source.path, sourceWide) && plat::IsSameFile(wide.c_str(), sourceWide.c_str()))
    return Fail(kExitUsage, utf8Name,
                "is the key file being read (or a link to it); nothing was written");
  if (!plat::WriteFileAtomically(wide.c_str(), bytes.data(), bytes.size()))
    return Fail(kExitUsage, utf8Name,
                "cannot write the file: " + WriteFailureText() + "; it is as it was");
  return kExitDone;
}
