// A stand-in host program: loads the module given on the command line as the host does and
// tells by its exit code how far it got. 0: the interface object; 1: the library did not load
// (Windows: start-up refused it); 2: the export gave no object (Linux: start-up failed).
#include <string>

#include "KeyforgeHelper.h"
#include "platform/module.h"

int main(int argc, char** argv) {
  if (argc != 2) return 3;
  const std::string path = argv[1];  // ASCII: a path of the build tree
  plat::ModuleHandle module = plat::LoadLibraryW(std::u16string(path.begin(), path.end()).c_str());
  if (!module) return 1;
  auto get = reinterpret_cast<GetKeyforgeHelperPtrFunc>(
      plat::GetProcAddress(module, "GetKeyforgeHelperPtr"));
  if (!get) return 3;
  return get() ? 0 : 2;
}
