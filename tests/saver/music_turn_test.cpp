// Whose turn the music is: the full-screen saver always plays, a preview never, and of the runs
// inside host windows the one holding the per-user lock, until it ends. The lock is an advisory
// lock on a file, which two turns of one process contend for as two processes would.
#include <gtest/gtest.h>

#include <optional>

#include "helpers/temp_dirs.h"
#include "platform/files.h"
#include "saver/music_turn.h"

namespace {

using platform::TShowing;
using saver::TMusicTurn;

TEST(MusicTurn, OnlyOneHostedRunPlaysAndAnotherTakesOverWhenItEnds) {
  testhelpers::TempDirs dirs;
  std::optional<TMusicTurn> first(TShowing::HostWindow);
  TMusicTurn second(TShowing::HostWindow);
  EXPECT_TRUE(first->Take());
  EXPECT_TRUE(first->Take()) << "the playing run keeps its turn";
  EXPECT_FALSE(second.Take());
  // Neither the full-screen saver nor a preview takes part.
  EXPECT_TRUE(TMusicTurn(TShowing::Screen).Take());
  EXPECT_FALSE(TMusicTurn(TShowing::HostPreview).Take());
  EXPECT_FALSE(TMusicTurn(TShowing::HostPreview).Plays());
  EXPECT_FALSE(second.Take());

  first.reset();
  EXPECT_TRUE(second.Take());
}

// The lock lives in the user's runtime directory itself, where every run finds it, also while
// a run's private folder stands in for that directory.
TEST(MusicTurn, RunsWithPrivateFoldersShareTheLock) {
  testhelpers::TempDirs dirs;
  TMusicTurn first(TShowing::HostWindow);
  {
    platform::TPrivateSystemDir own;
    EXPECT_TRUE(first.Take());
  }
  platform::TPrivateSystemDir own;
  EXPECT_FALSE(TMusicTurn(TShowing::HostWindow).Take());
}

}  // namespace
