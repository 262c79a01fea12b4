// The save-failure injection shared by both implementations of WriteFileAtomically.
#include "platform/file_testing.h"

namespace plat {
namespace {
SaveStep g_failAt = SaveStep::Count;
}

void FailNextSaveAt(SaveStep step) {
  g_failAt = step;
}

bool SaveFailureInjected(SaveStep step) {
  if (g_failAt != step) return false;
  g_failAt = SaveStep::Count;
  return true;
}

}  // namespace plat
