// Running the keyforge tool as people run it, from a test, in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

struct ToolRun {
  int code;
  std::string out, err;
};

class KeyforgeToolTest : public ::testing::Test {
 protected:
  // Runs keyforge (the build's, or `program`) with `args` (already quoted for the shell).
  ToolRun Keyforge(const std::string& args, const std::string& program = KF_KEYFORGE_PATH) {
    const std::string out = folder_.File("out"), err = folder_.File("err");
    const std::string code = folder_.File("code");
    std::system((program + " " + args + " >" + out + " 2>" + err + "; echo $? >" + code).c_str());
    ToolRun run{std::atoi(TempFolder::Read(code).c_str()), TempFolder::Read(out),
                TempFolder::Read(err)};
    for (const std::string& file : {out, err, code}) std::filesystem::remove(file);
    return run;
  }

  TempFolder folder_;
};
