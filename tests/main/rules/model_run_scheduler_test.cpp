/*
 * Tests how ModelRunScheduler handles requests made while a model runs. AskPreRun and AskRun
 * return true when the work may start now and false when it is kept. TakeDue then hands out kept
 * work one item per call until Nothing is left.
 */
#include "model_run_scheduler.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

using Due = ModelRunScheduler::Due;

TEST(ModelRunScheduler, KeepsOnePreRunForAnyNumberOfRequestsDuringAModelRun) {
    ModelRunScheduler s;
    EXPECT_TRUE(s.AskPreRun(false));
    // Five kept requests become a single kept pre-run, so TakeDue yields PreRun once.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.AskPreRun(true));
    EXPECT_EQ(s.TakeDue(), Due::PreRun);
    EXPECT_EQ(s.TakeDue(), Due::Nothing);
}

TEST(ModelRunScheduler, APreRunStartedNowStandsForOneKeptEarlier) {
    ModelRunScheduler s;
    EXPECT_FALSE(s.AskPreRun(true));
    // Starting a pre-run now drops the kept one; nothing is due afterwards.
    EXPECT_TRUE(s.AskPreRun(false));
    EXPECT_EQ(s.TakeDue(), Due::Nothing);
}

TEST(ModelRunScheduler, AKeptRunComesBeforeAKeptPreRun) {
    ModelRunScheduler s;
    EXPECT_FALSE(s.AskPreRun(true));
    EXPECT_FALSE(s.AskRun(true));
    EXPECT_FALSE(s.AskRun(true));
    // Two kept Run requests give one Run, and it is handed out before the kept pre-run.
    EXPECT_EQ(s.TakeDue(), Due::Run);
    EXPECT_EQ(s.TakeDue(), Due::PreRun);
    EXPECT_EQ(s.TakeDue(), Due::Nothing);
}

}  // namespace
}  // namespace kvr
