// keyforge --version: the version of the project, and the commit the build was made from.
#include <gtest/gtest.h>

#include <string>

#include "ProjectVersion.h"
#include "support/tool_run.h"

namespace {

class KeyforgeVersion : public KeyforgeToolTest {};

// The build tree is a checkout, so the tool names the commit it was built from; a commit file
// left over from an earlier build would name another one.
TEST_F(KeyforgeVersion, NamesTheProjectVersionAndTheCommitOfTheBuild) {
  const ToolRun head = Keyforge("-C " KF_SOURCE_DIR " rev-parse --short=12 HEAD", "git");
  ASSERT_EQ(head.code, 0) << head.err;
  const std::string commit = head.out.substr(0, head.out.find('\n'));
  const ToolRun run = Keyforge("--version");
  EXPECT_EQ(run.code, 0);
  const std::string expected = "keyforge " KF_VERSION " (commit " + commit;
  EXPECT_EQ(run.out.substr(0, expected.size()), expected) << run.out;
  EXPECT_TRUE(run.out.substr(expected.size()) == ")\n" ||
              run.out.substr(expected.size()) == "-modified)\n")
      << run.out;
}

}  // namespace
