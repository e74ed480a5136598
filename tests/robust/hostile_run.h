#pragma once
// One hostile case: the package written to a private folder, the full-screen saver shown on
// the simulated platform at virtual time 0 and run for a few seconds of virtual time with the
// simulated media devices, then closed. The outcome lists everything that went wrong.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "robust/hostile_package.h"

namespace robust_tests {

inline constexpr long long kRunMilliseconds = 4000;
// Far above what the full package needs on the small screen, far below what a runaway
// picture or table would take.
inline constexpr std::size_t kCaseHeapLimit = std::size_t{512} << 20;

struct HostileOutcome {
  // Faults of the engine: an exception escaping, one outside the program's family, a file
  // left or written outside the runtime folder, too much memory.
  std::vector<std::string> faults;
  // The messages the standard handler showed (expected for hostile input).
  std::vector<std::string> shown;
  int framesShown = 0;
  // How often each trace event happened.
  std::map<std::string, int> events;
};

// What the saver meets besides its package: the display and the user's preferences store.
struct HostileEnvironment {
  // Small, so cases are quick; below 281 x 193 the video's motion values scale to nothing.
  int screenWidth = 64, screenHeight = 48;
  int displayColors = -1;  // -1 for true colour, else the palette size
  // Values written to the saver's preferences key before the start.
  std::vector<std::pair<std::string, std::int32_t>> preferences;
  // Replaces the key's file with this text, after the values.
  std::optional<std::string> preferencesFile;
  // Lowers the pixels the slideshow may keep, so a test can reach the limit.
  std::optional<std::int64_t> bgPicturesPixelLimit;
  // Lowers the pixels the start-up and logo pictures may have together.
  std::optional<std::int64_t> overlayPixelLimit;
  // Lowers the pixels the scans may pass over: the backgrounds', and the start-up and logo
  // pictures'.
  std::optional<std::int64_t> scannedPixelLimit;
};

HostileOutcome RunHostileCase(const std::string& name, const HostilePackage& package,
                              const HostileEnvironment& environment = {});

}  // namespace robust_tests
