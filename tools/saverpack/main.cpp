// saverpack: makes a saver from the engine, a settings text and media files, and lists and
// checks the package of a saver.
#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "base/intconv.h"
#include "build.h"
#include "check.h"
#include "demo.h"
#include "info.h"
#include "key_reference.h"
#include "media_limits.h"
#include "new_saver.h"
#include "video.h"
#include "items.h"

namespace {

// Kept by hand: the offsets, defaults and limits quoted here are plain text, so a change to an
// option list or a range check below needs the same change here.
constexpr const char* kUsage =
    "usage: saverpack build [--engine ENGINE] --settings SETTINGS.txt [--media-dir DIR] [--force] [--screen WxH]\n"
    "                       -o Name.scr\n"
    "       saverpack check SETTINGS.txt [--media-dir DIR] [--screen WxH] | Name.scr [--screen WxH]\n"
    "       saverpack info Name.scr [--screen WxH]\n"
    "       saverpack new --photos DIR [--music DIR] [--fit WxH] [--transition-seconds S] -o Name.txt\n"
    "       saverpack demo -o DIR [--engine ENGINE]\n"
    "       saverpack video Name.scr -o Name.mp4 [--size WxH] [--seconds N] [--start MS]\n"
    "       saverpack keys\n"
    "       saverpack --version\n"
    "\n"
    "build  checks the settings as check does and refuses on errors (--force packs anyway), then\n"
    "       copies the engine (below 620000 bytes; default: the saverengine beside saverpack), adds the index at 620000, the media files\n"
    "       named by the settings (AudioFile<n>, ConfigBitmap, StartUpFile, BgFileName<n>,\n"
    "       ImageFile<j>Logo<i>, MaskFile<j>Logo<i>, VideoFile) from offset 630000, and the\n"
    "       settings last. Names are looked up inside DIR (default: the settings' folder).\n"
    "check  reports, with line, key and a hint, what the saver would trip on: missing, malformed\n"
    "       or out-of-range values, unknown keys, counts that do not match the items, pictures\n"
    "       the saver cannot decode, music and video files its media devices refuse or stop early.\n"
    "       Exits with 1 on errors, 0 when there are only warnings.\n"
    "       Without errors, check and build end with one line: what the saver holds and how long\n"
    "       one round of its slideshow takes on a screen of --screen WxH (default 1920x1080).\n"
    "info   lists the package's items and key settings, each background's transition and how\n"
    "       long it takes at --screen WxH, then what check finds in it; exits with 1 on errors.\n"
    "new    writes a commented settings file Name.txt and its media folder Name-media/ for a\n"
    "       slideshow of the pictures in DIR, in natural order of their names: JPEGs kept, other\n"
    "       formats converted to JPEG, photos turned upright by their EXIF orientation and, with\n"
    "       --fit, scaled down to fit the screen size; each shown whole on any screen (BgFit), its\n"
    "       transition timed to last about S seconds (default 2) on a 1920x1080 screen (or the\n"
    "       --fit size); MIDI (.mid, .rmi) and wave files of --music play in turn. Every file or\n"
    "       folder left out is named with the reason. Then:\n"
    "       saverpack build --settings Name.txt -o Name.scr. An existing Name.txt is left alone.\n"
    "demo   draws a demonstration saver's pictures into DIR/media, writes DIR/Demo.txt and\n"
    "       builds DIR/Demo.scr (ENGINE defaults to the saverengine beside saverpack).\n"
    "video  runs the saver as --render does, without running the file's own program, and writes\n"
    "       an MP4 (H.264 and AAC, for browsers) of its frames, a frame every 25 ms, with its music\n"
    "       as it would play. Default size 1920x1080 (even sides, at most 4096); default length one\n"
    "       round of the slideshow (30 s without one), at most --seconds; --start skips the first\n"
    "       MS milliseconds. A progress line shows on a terminal; Ctrl-C leaves no file behind.\n"
    "keys   prints every settings key, the transitions and the motion kinds as Markdown tables.\n"
    "\n"
    "How to make a saver, with every settings key, the transitions and the motion kinds:\n"
    "docs/authoring.md in the source tree.\n";

using Args = std::vector<std::string>;

// Options with a value each, and flags (given as "" in the map when present).
std::map<std::string, std::string> Options(const Args& args, const std::vector<std::string>& known,
                                           const std::vector<std::string>& flags = {}) {
  // Maps each option to its value. For --settings a.txt --force, the first round stores a.txt and
  // steps over it, and the second finds the flag and stores "".
  std::map<std::string, std::string> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (std::find(flags.begin(), flags.end(), args[i]) != flags.end()) {
      // The lookup alone inserts the key with an empty value, so a flag given twice does no harm.
      values[args[i]];
      continue;
    }
    if (std::find(known.begin(), known.end(), args[i]) == known.end())
      throw saverpack::EPackError("unknown argument '" + args[i] + "' (see saverpack --help)");
    // Empty values are refused, so for an option with a value an empty string in the map can only
    // mean that it was not given. The next argument is taken whatever it looks like: --start -5
    // gets as far as the range check in Video.
    if (i + 1 == args.size() || args[i + 1].empty()) throw saverpack::EPackError(args[i] + " needs a value");
    // emplace does not overwrite, so a second value is reported instead of silently winning or
    // losing.
    if (!values.emplace(args[i], args[i + 1]).second) throw saverpack::EPackError(args[i] + " is given twice");
    // Steps over the value, which would otherwise be looked up as an option.
    ++i;
  }
  return values;
}

saverpack::TScreenSize ScreenOption(std::map<std::string, std::string>& values) {
  // Asks count first, because [] would insert a missing key with an empty value. That same [] is
  // why the map is not passed as const.
  return values.count("--screen") ? saverpack::ParseScreenSize(values["--screen"]) : saverpack::TScreenSize{};
}

int Build(const Args& args) {
  auto values = Options(args, {"--engine", "--settings", "--media-dir", "-o", "--screen"}, {"--force"});
  // Checked before anything is built, since an option left out would otherwise reach BuildPackage
  // as an empty string.
  for (const char* required : {"--settings", "-o"})
    if (!values.count(required)) throw saverpack::EPackError(std::string("build needs ") + required);
  // The values follow the order of the options struct's members. --engine and --media-dir are
  // passed as empty strings when absent. --force is judged by its presence, as its value is empty
  // either way.
  const std::string contents = saverpack::BuildPackage({values["--engine"], values["--settings"], values["--media-dir"],
                                                        values["-o"], values.count("--force") > 0, ScreenOption(values)},
                                                       std::cerr);
  std::cout << values["-o"] << ": " << contents << "\n";
  return 0;
}

// Turns a number of findings into the exit code: 0 for none, 1 for any. Failures that stop the
// command are thrown instead and end in main with 2. The total goes to the error stream, apart
// from the listing on standard output.
int ReportErrors(int errors, const std::string& file) {
  if (errors == 0) return 0;
  std::cerr << "saverpack: " << errors << (errors == 1 ? " error" : " errors") << " in " << file << "\n";
  return 1;
}

// The first argument is the file; options follow it.
std::string FileArgument(const Args& args, const char* command) {
  // Testing for an empty list first makes args[0] valid here, and args.begin() + 1 valid in the
  // callers. A leading dash is taken as an option standing before the file, so check --screen
  // 800x600 Name.scr is refused.
  if (args.empty() || args[0].empty() || args[0][0] == '-')
    throw saverpack::EPackError(std::string(command) + " needs a file first (see saverpack --help)");
  return args[0];
}

int Check(const Args& args) {
  const std::string file = FileArgument(args, "check");
  // The file is already taken, so just the arguments after it are read as options; a second file
  // name would be an unknown argument.
  auto values = Options(Args(args.begin() + 1, args.end()), {"--media-dir", "--screen"});
  return ReportErrors(saverpack::CheckFile(file, values["--media-dir"], ScreenOption(values), std::cout), file);
}

int Info(const Args& args) {
  const std::string file = FileArgument(args, "info");
  auto values = Options(Args(args.begin() + 1, args.end()), {"--screen"});
  // PrintInfo writes the whole listing before its error count is turned into the exit code.
  return ReportErrors(saverpack::PrintInfo(file, ScreenOption(values), std::cout), file);
}

int New(const Args& args) {
  auto values = Options(args, {"--photos", "--music", "--fit", "--transition-seconds", "-o"});
  for (const char* required : {"--photos", "-o"})
    if (!values.count(required)) throw saverpack::EPackError(std::string("new needs ") + required);
  const saverpack::TFit fit = values.count("--fit") ? saverpack::ParseFit(values["--fit"]) : saverpack::TFit{};
  // The default is read from a fresh TNewOptions, so it is written down in one place only.
  const int transition = values.count("--transition-seconds")
                             ? saverpack::ParseTransitionSeconds(values["--transition-seconds"])
                             : saverpack::TNewOptions{}.TransitionMillis;
  // MakeNewSaver gets the error stream for its messages, which leaves standard output to the
  // closing line.
  const int pictures =
      saverpack::MakeNewSaver({values["--photos"], values["--music"], values["-o"], fit, transition}, std::cerr);
  // The suggested command drops the last four characters of the output name, its .txt: Trip.txt
  // gives Trip.scr.
  std::cout << values["-o"] << ": a saver of " << pictures << (pictures == 1 ? " picture" : " pictures")
            << "; make it with: saverpack build --settings " << values["-o"] << " -o "
            << values["-o"].substr(0, values["-o"].size() - 4) << ".scr\n";
  return 0;
}

int Video(const Args& args) {
  saverpack::TVideoOptions options;
  options.Package = FileArgument(args, "video");
  auto values = Options(Args(args.begin() + 1, args.end()), {"-o", "--size", "--seconds", "--start"});
  if (!values.count("-o")) throw saverpack::EPackError("video needs -o Name.mp4");
  options.Output = values["-o"];
  // An option not given leaves its member of the options struct at the default; the same holds for
  // --seconds and --start below.
  if (values.count("--size")) saverpack::ParseVideoSize(values["--size"], options);
  std::int32_t number = 0;
  if (values.count("--seconds")) {
    // The number is used only after TryStrToInt has accepted the text, so the order of these tests
    // matters.
    if (!base::TryStrToInt(values["--seconds"], number) || number < 1 || number > 3600)
      throw saverpack::EPackError("--seconds wants 1 to 3600, not '" + values["--seconds"] + "'");
    // Given in seconds but kept in milliseconds: 90 becomes 90000. The cast comes first, so the
    // product is worked out in the wider of the two types.
    options.Length = platform::Millis(number) * 1000;
  }
  if (values.count("--start")) {
    // The limit is one hour, as for --seconds, but counted in milliseconds, and 0 is allowed.
    if (!base::TryStrToInt(values["--start"], number) || number < 0 || number > 3600000)
      throw saverpack::EPackError("--start wants 0 to 3600000 ms, not '" + values["--start"] + "'");
    options.Start = number;
  }
  const platform::Millis length = saverpack::ExportVideo(options, std::cerr, saverpack::ErrorsGoToTerminal());
  // Prints the length ExportVideo returns, which need not be the one asked for. Tenths are cut,
  // not rounded: 12380 ms gives 12, then 380 / 100 = 3, so 12.3 s.
  std::cout << options.Output << ": " << length / 1000 << "." << length % 1000 / 100 << " s at " << options.Width << "x"
            << options.Height << "\n";
  return 0;
}

int Demo(const Args& args) {
  auto values = Options(args, {"-o", "--engine"});
  if (!values.count("-o")) throw saverpack::EPackError("demo needs -o DIR");
  // MakeDemo returns the text to print; an absent --engine reaches it as an empty string.
  std::cout << saverpack::MakeDemo({values["-o"], values["--engine"]}) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out the program's name; the min keeps the range valid even when argc is 0.
  const Args args(argv + std::min(argc, 1), argv + argc);
  // The empty test must come first, as args[0] is read in the same condition. --help counts
  // anywhere, even after a command, but -h only in first place.
  if (args.empty() || std::find(args.begin(), args.end(), "--help") != args.end() || args[0] == "-h") {
    std::cout << kUsage << saverpack::kMediaLimits;
    // Asking for help is a success; giving no command at all prints the same text but returns 2,
    // like other wrong calls.
    return args.empty() ? 2 : 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    // SAVER_VERSION must be a string literal, because the compiler joins it to its neighbours.
    std::cout << "saverpack " SAVER_VERSION "\n";
    return 0;
  }
  // Commands report trouble by throwing. Everything derived from std::exception, EPackError
  // included, becomes one line on the error stream and exit code 2, which scripts can tell from
  // the 1 of a file with errors.
  try {
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "build") return Build(rest);
    if (args[0] == "check") return Check(rest);
    if (args[0] == "info") return Info(rest);
    if (args[0] == "new") return New(rest);
    if (args[0] == "demo") return Demo(rest);
    if (args[0] == "video") return Video(rest);
    // Takes no arguments; with any, it falls through to the error below.
    if (args[0] == "keys" && rest.empty()) {
      std::cout << saverpack::KeyReference();
      return 0;
    }
    throw saverpack::EPackError("unknown command '" + args[0] + "' (see saverpack --help)");
  } catch (const std::exception& e) {
    std::cerr << "saverpack: " << e.what() << "\n";
    return 2;
  }
}
