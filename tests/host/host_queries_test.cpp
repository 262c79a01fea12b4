/*
 * Checks that the yes/no queries follow the current scheme of the live configuration, while the
 * save stamp belongs to the configuration as a whole. That configuration is shared by the process,
 * so the test resets it before and after.
 */
#include <gtest/gtest.h>

#include "config/KeyConfig.h"
#include "host/KeyforgeHelperImpl.h"

namespace {

TEST(HostQueries, AnswerForTheCurrentSchemeOfTheLiveConfiguration) {
  IKeyforgeHelper* helper = &CKeyforgeHelperImpl::Instance();
  CKeyConfig& live = *CKeyforgeHelperImpl::Instance().m_pConfig;
  ASSERT_EQ(&live, &CKeyConfig::GetLiveConfig());
  live.ResetToDefaults();
  EXPECT_FALSE(helper->IsDisableLWin());
  EXPECT_FALSE(helper->IsViewNoDrag());
  EXPECT_FALSE(helper->IsStartJSQ());
  EXPECT_EQ(helper->GetLastSaveTime(), 0u);

  live.m_bDisableLWin[1] = live.m_bViewNoDrag[1] = live.m_bStartJSQ[1] = true;
  live.m_nLastSaveTime = 4294967295u;
  live.SetMouseKey(1, 1, 0x1400, false);
  live.SetHeroSkillKey(1, 0, 0x1002, false);
  // Scheme 1 now holds the switches, Caps Lock (0x14) and Shift (0x10), but scheme 0 is still
  // current.
  EXPECT_FALSE(helper->IsDisableLWin() || helper->IsViewNoDrag() || helper->IsStartJSQ());
  EXPECT_FALSE(helper->IsCapsLockUsed() || helper->IsShiftUsed());
  live.m_nCurScheme = 1;
  EXPECT_TRUE(helper->IsDisableLWin() && helper->IsViewNoDrag() && helper->IsStartJSQ());
  EXPECT_TRUE(helper->IsCapsLockUsed() && helper->IsShiftUsed());
  EXPECT_EQ(helper->GetLastSaveTime(), 4294967295u);
  live.ResetToDefaults();
}

}  // namespace
