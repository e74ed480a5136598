/*
 * Turns the arguments of a render run into checked options, or throws ERenderUsage with the
 * message to show. ParseRenderOptions first gathers the raw values by option name and interprets
 * them afterwards, so the order on the command line does not matter. Frame times from a list and
 * from a series are merged into one rising sequence without repeats.
 */
#include "app/render_options.h"

#include <algorithm>
#include <map>

namespace app {

const char* const kRenderUsage =
    "usage: saverengine --render DIR --package FILE [--size WxH] [--at MS,...]\n"
    "                   [--duration MS --every MS] [--trace FILE] [--full-redraw]\n"
    "Runs the full-screen saver of FILE on a simulated clock from virtual time 0 and writes\n"
    "DIR/frame-NNNNNNN.png (the virtual time in ms, 7 digits) of what the screen shows at each\n"
    "requested time, after every event due at or before it.\n"
    "  --render DIR             folder for the frames (created when missing)\n"
    "  --package FILE           the saver file to run\n"
    "  --size WxH               screen size in pixels, 1 to 16384 a side (default 1024x768)\n"
    "  --at MS,...              frame times in milliseconds\n"
    "  --duration MS --every MS a frame every MS milliseconds from 0 up to the duration\n"
    "  --trace FILE             the run's events, one JSON object a line\n"
    "  --full-redraw            compose and show every frame whole, not only what changed\n"
    "Times are 0 to 9999999 ms. Without --at and --duration: frames at 0, 1000, ..., 5000.\n"
    "Exit status: 0 the run completed; 3 it completed, but the saver showed errors (on\n"
    "standard error); 1 the package or a frame file could not be used; 2 bad arguments.\n";

namespace {

// Accepts plain digits only, so signs, spaces and empty text are refused. At most nine digits
// means stoll cannot overflow, and the caller's maximum is checked on the real value.
std::int64_t ParseNumber(const std::string& text, const std::string& option, std::int64_t max) {
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw ERenderUsage(option + " wants a number of milliseconds, not '" + text + "'");
  const std::int64_t value = std::stoll(text);
  if (value > max) throw ERenderUsage(option + " " + text + " is above " + std::to_string(max));
  return value;
}

// "0,500,2000" gives three times. An empty item, as in "1,,2" or after a trailing comma, is
// refused by ParseNumber.
std::vector<platform::Millis> ParseTimes(const std::string& text) {
  std::vector<platform::Millis> times;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For the last item comma is npos, and substr cuts the oversized count down to the rest of the
    // text.
    times.push_back(ParseNumber(text.substr(start, comma - start), "--at", kMaxFrameTime));
    if (comma == std::string::npos) return times;
    start = comma + 1;
  }
}

void AddSeries(std::vector<platform::Millis>& times, platform::Millis duration, platform::Millis every) {
  // Must come first: the next line divides by this value, and the loop would not advance with
  // zero.
  if (every == 0) throw ERenderUsage("--every must be above 0");
  // The series includes time 0, so it has duration / every + 1 entries: 5000 and 1000 give 5,
  // hence six frames. That is why a quotient equal to the limit is already too many.
  if (std::size_t(duration / every) >= kMaxFrames)
    throw ERenderUsage("--duration and --every ask for more than " + std::to_string(kMaxFrames) + " frames");
  // The duration itself is a frame only when it is a multiple of the step: 2500 by 1000 gives 0,
  // 1000 and 2000.
  for (platform::Millis t = 0; t <= duration; t += every) times.push_back(t);
}

}  // namespace

platform::sim::TScreenSize ParseSize(const std::string& text) {
  const std::size_t x = text.find('x');
  const auto side = [&](const std::string& part) {
    // Five digits are enough for the largest side and keep stoi from overflowing. A second "x", as
    // in "10x20x30", lands in the height part and fails the digit test.
    if (part.empty() || part.size() > 5 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw ERenderUsage("--size wants WIDTHxHEIGHT, not '" + text + "'");
    const int value = std::stoi(part);
    if (value < 1 || value > kMaxScreenSide)
      throw ERenderUsage("--size " + text + ": each side must be 1 to " + std::to_string(kMaxScreenSide));
    return value;
  };
  // Checked before the text is split, because npos + 1 wraps to 0 and the whole text would be
  // taken as the height.
  if (x == std::string::npos) throw ERenderUsage("--size wants WIDTHxHEIGHT, not '" + text + "'");
  return {side(text.substr(0, x)), side(text.substr(x + 1))};
}

TRenderOptions ParseRenderOptions(const std::vector<std::string>& args) {
  TRenderOptions options;
  // Help wins over everything else, so it works even beside arguments that would be refused. The
  // options returned then have no folder or package, and the caller must look at Help first.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    options.Help = true;
    return options;
  }
  std::map<std::string, std::string> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--full-redraw") {
      options.FullRedraw = true;
      continue;
    }
    static const char* const known[] = {"--render", "--package", "--size", "--at", "--duration", "--every", "--trace"};
    if (std::find(std::begin(known), std::end(known), option) == std::end(known))
      throw ERenderUsage("unknown argument '" + option + "' (see --render --help)");
    if (i + 1 == args.size()) throw ERenderUsage(option + " needs a value");
    // emplace leaves an existing entry alone and reports false, which is how a repeated option is
    // noticed. The increment steps over the value so that it is not read as an option.
    if (!values.emplace(option, args[++i]).second) throw ERenderUsage(option + " is given twice");
  }
  // A missing option reads as empty text, so one test below covers both a missing and an empty
  // folder or package. Where the difference matters, values.count is asked instead.
  const auto value = [&](const char* option) {
    const auto it = values.find(option);
    return it == values.end() ? std::string() : it->second;
  };

  options.OutputDir = value("--render");
  options.PackagePath = value("--package");
  options.TracePath = value("--trace");
  if (options.OutputDir.empty()) throw ERenderUsage("--render needs a folder for the frames");
  if (options.PackagePath.empty()) throw ERenderUsage("--render needs --package FILE");
  if (values.count("--trace") && options.TracePath.empty()) throw ERenderUsage("--trace needs a file name");
  if (values.count("--size")) options.Size = ParseSize(value("--size"));

  if (values.count("--at")) options.Times = ParseTimes(value("--at"));
  const bool hasDuration = values.count("--duration") != 0, hasEvery = values.count("--every") != 0;
  if (hasDuration != hasEvery) throw ERenderUsage("--duration and --every go together");
  // Adds to the times from --at rather than replacing them.
  if (hasDuration)
    AddSeries(options.Times, ParseNumber(value("--duration"), "--duration", kMaxFrameTime),
              ParseNumber(value("--every"), "--every", kMaxFrameTime));
  // Reached with no times only when neither form was given, as each of them yields at least one.
  if (options.Times.empty()) AddSeries(options.Times, 5000, 1000);
  // unique drops only neighbouring repeats, so the sort has to come first. RunFrames also moves
  // its clock forward through these times in order.
  std::sort(options.Times.begin(), options.Times.end());
  options.Times.erase(std::unique(options.Times.begin(), options.Times.end()), options.Times.end());
  // Tested again on the merged times, since a list has no limit of its own and can add to a full
  // series. Repeats are already gone and do not count.
  if (options.Times.size() > kMaxFrames) throw ERenderUsage("more than " + std::to_string(kMaxFrames) + " frames asked for");
  return options;
}

}  // namespace app
