#pragma once
// The real media devices installed over a plain real-time loop, with players that count their
// end notifications.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/media/media_devices.h"
#include "components/mediaplayer.h"
#include "helpers/headless_app.h"
#include "helpers/plain_loop.h"
#include "helpers/temp_dirs.h"

inline int ThreadsOfThisProcess() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

struct RealDevices {
  testhelpers::TempDirs dirs;
  platform::PlainLoop& loop = *new platform::PlainLoop;
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(&loop)};
  platform::media::RealMediaDevices devices;
  platform::MediaDevicesScope scope{devices};
  int ends = 0;

  std::unique_ptr<components::TMediaPlayer> Player(const std::string& path) {
    auto player = std::make_unique<components::TMediaPlayer>(nullptr);
    player->SetFileName(path);
    player->SetOnNotify([this](base::TObject*) { ++ends; });
    return player;
  }
  // Plays the clip to its end; returns how long that took in real time.
  platform::Millis PlayToEnd(components::TMediaPlayer& player) {
    const int before = ends;
    const platform::Millis start = loop.Now();
    player.Play();
    EXPECT_TRUE(loop.RunUntil([&] { return ends > before; }, 20000)) << player.FileName();
    return loop.Now() - start;
  }
};
