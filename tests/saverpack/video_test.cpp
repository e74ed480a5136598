// saverpack video, read back as a player would: the file's streams, its frames against the
// --render frames of the same moments, its sound against the run's trace, and a browser playing
// it. The demo saver has two MIDI tunes with pauses between them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sim/png.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "package/preference_keys.h"
#include "platform/files.h"
#include "saverpack/programs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

using saverpack_tests::ProgramPath;
using saverpack_tests::RunCommand;

// The checks below use these numbers while the commands spell out 320x240, so the two must change
// together.
constexpr int kWidth = 320, kHeight = 240;

// What a player finds in the file: its streams, frames at chosen times and the whole sound.
struct Decoded {
  std::string videoCodec, audioCodec;
  int width = 0, height = 0, sampleRate = 0, channels = 0;
  double seconds = 0;
  std::vector<gfx::TBitmap> frames;  // every frame, in order
  std::vector<float> left;           // the first channel's samples
};

// Opens one decoder for each stream, feeds it that stream's packets in file order and collects
// what comes out: video as bitmaps, sound as samples in left. At the end it empties the decoders
// of what they still hold.
Decoded Decode(const std::string& path) {
  Decoded d;
  AVFormatContext* file = nullptr;
  // A file that cannot be opened gives back an empty Decoded, and the callers' checks for frames
  // or samples then fail.
  if (avformat_open_input(&file, path.c_str(), nullptr, nullptr) < 0) return d;
  avformat_find_stream_info(file, nullptr);
  // The duration counts in units of AV_TIME_BASE, a millionth of a second: 10,000,000 is 10 s.
  d.seconds = double(file->duration) / AV_TIME_BASE;
  // Held by stream index, because a packet names its stream by that number.
  std::vector<AVCodecContext*> codecs(file->nb_streams, nullptr);
  for (unsigned i = 0; i < file->nb_streams; ++i) {
    const AVCodecParameters* par = file->streams[i]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    codecs[i] = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codecs[i], par);
    avcodec_open2(codecs[i], decoder, nullptr);
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
      d.videoCodec = avcodec_get_name(par->codec_id);
      d.width = par->width;
      d.height = par->height;
    } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
      d.audioCodec = avcodec_get_name(par->codec_id);
      d.sampleRate = par->sample_rate;
      d.channels = par->ch_layout.nb_channels;
    }
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* toRgb = nullptr;
  const auto drain = [&](AVCodecContext* c) {
    // One packet may yield no frame or several, so this reads until the decoder wants more input
    // or has ended.
    while (avcodec_receive_frame(c, frame) == 0) {
      if (c->codec_type == AVMEDIA_TYPE_VIDEO) {
        // BGR0 puts blue in the lowest byte, so on a little-endian machine a pixel reads as
        // 0x00RRGGBB, the layout LumaPsnr takes apart. The context is made once and reused while
        // size and format stay the same.
        toRgb = sws_getCachedContext(toRgb, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                     frame->height, AV_PIX_FMT_BGR0, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                     nullptr, nullptr, nullptr);
        gfx::TBitmap picture(frame->width, frame->height);
        auto* bits = reinterpret_cast<std::uint8_t*>(picture.Bits());
        const int stride = frame->width * 4;
        sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, &bits, &stride);
        d.frames.push_back(std::move(picture));
      } else if (frame->format == AV_SAMPLE_FMT_FLTP) {
        // FLTP is planar: data[0] holds the first channel alone, one float for each sample. Sound
        // in another format is passed over and leaves left empty.
        const auto* samples = reinterpret_cast<const float*>(frame->data[0]);
        d.left.insert(d.left.end(), samples, samples + frame->nb_samples);
      }
    }
  };
  while (av_read_frame(file, packet) >= 0) {
    AVCodecContext* c = codecs[std::size_t(packet->stream_index)];
    if (avcodec_send_packet(c, packet) == 0) drain(c);
    av_packet_unref(packet);
  }
  for (AVCodecContext* c : codecs) {
    // A null packet tells the decoder that no more input comes. Without it the frames it still
    // holds back for reordering would be lost and the frame count would fall short.
    avcodec_send_packet(c, nullptr);
    drain(c);
    avcodec_free_context(&c);
  }
  sws_freeContext(toRgb);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avformat_close_input(&file);
  return d;
}

// The peak signal-to-noise ratio of the pictures' brightness (the video keeps colour at half the
// resolution in each direction, as every browser-playable H.264 does, so the sharp colour edges
// of drawn pictures are softened by design).
double LumaPsnr(const gfx::TBitmap& a, const gfx::TBitmap& b) {
  const auto luma = [](gfx::Pixel p) {
    // The weights add up to 1, so brightness runs from 0 for black to 255 for white.
    return 0.299 * double((p >> 16) & 0xFF) + 0.587 * double((p >> 8) & 0xFF) + 0.114 * double(p & 0xFF);
  };
  double squares = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      // b is read at a's coordinates, so it must be at least as large as a.
      const double e = luma(a.GetPixel(x, y)) - luma(b.GetPixel(x, y));
      squares += e * e;
    }
  const double mse = squares / (double(a.Width()) * a.Height());
  // Equal pictures have no error and would divide by zero, so they score 99. The 40 dB asked for
  // below is a mean square error of about 6.5, or some 2.5 brightness levels out of 255.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The loudest sample in [from, to) milliseconds.
float Peak(const std::vector<float>& samples, int from, int to) {
  float peak = 0;
  // 44100 samples a second are 441 in 10 ms. Multiplying first keeps the precision: 1 ms is sample
  // 44, 500 ms is sample 22050. The end is cut to the samples there are, and an empty range gives
  // a peak of 0.
  for (std::size_t i = std::size_t(from) * 441 / 10; i < std::min(samples.size(), std::size_t(to) * 441 / 10); ++i)
    peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

// The times of one event kind in a --trace file.
std::vector<int> TraceTimes(const std::string& path, const std::string& event) {
  std::vector<int> times;
  std::ifstream in(path);
  // Expects one event on a line with its time as the first value, since the number is read after
  // the line's first colon. A trace that cannot be opened gives no times.
  for (std::string line; std::getline(in, line);)
    if (line.find("\"event\": \"" + event + "\"") != std::string::npos) times.push_back(std::stoi(line.substr(line.find(':') + 1)));
  return times;
}

struct SaverpackVideo : testing::Test {
  // The demo packed after a program part that is not a program at all: neither the export nor
  // --render runs the file's own program.
  void SetUp() override {
    testhelpers::WriteFileBytes(dirs.Path("not-an-engine"), testhelpers::BytesOf("not a program"));
    ASSERT_EQ(RunCommand(ProgramPath("saverpack") + " demo -o " + dirs.Path("demo") + " --engine " +
                         dirs.Path("not-an-engine") + " >/dev/null"), 0);
  }
  // Runs the export on the current saver through the shell. Each run replaces err.txt, so Errors()
  // tells only about the latest one.
  int Export(const std::string& args) {
    return RunCommand(ProgramPath("saverpack") + " video " + saver + " " + args + " >/dev/null 2>" + dirs.Path("err.txt"));
  }
  std::string Errors() {
    std::ifstream in(dirs.Path("err.txt"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Must stay declared before saver, whose initial value is built from it.
  testhelpers::TempDirs dirs;
  std::string saver = dirs.Path("demo/Demo.scr");
};

TEST_F(SaverpackVideo, HoldsTheRenderedFramesAndTheMusicWhereTheRunPlaysIt) {
  const std::string video = dirs.Path("Demo.mp4");
  ASSERT_EQ(Export("-o " + video + " --size 320x240 --seconds 10"), 0) << Errors();
  const Decoded d = Decode(video);
  EXPECT_EQ(d.videoCodec, "h264");
  EXPECT_EQ(d.audioCodec, "aac");
  EXPECT_EQ(d.width, kWidth);
  EXPECT_EQ(d.height, kHeight);
  EXPECT_EQ(d.sampleRate, 44100);
  EXPECT_EQ(d.channels, 2);
  EXPECT_NEAR(d.seconds, 10.0, 0.1);
  // One frame each 25 ms: 10 s x 40 = 400. This also stops the test before the frame lookups below
  // could run past the end.
  ASSERT_EQ(d.frames.size(), 400u);

  // Multiples of 25 ms, so that each moment is exactly one video frame: 500 is frame 20 and 9500
  // is frame 380.
  const std::vector<int> times{500, 2000, 3500, 6000, 9500};
  std::string at;
  for (int t : times) at += (at.empty() ? "" : ",") + std::to_string(t);
  // One run gives both the reference pictures and the trace, so the tune times belong to the same
  // show as the frames.
  ASSERT_EQ(RunCommand(ProgramPath("saverengine") + " --render " + dirs.Path("frames") + " --package " + saver +
                       " --size 320x240 --at " + at + " --trace " + dirs.Path("trace.json") + " 2>/dev/null"), 0);
  for (int t : times) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%07d.png", t);
    EXPECT_GT(LumaPsnr(d.frames[std::size_t(t / 25)], platform::sim::ReadPng(dirs.Path("frames") + name)), 40.0) << t << " ms";
  }

  // Silence until the first tune starts, sound from within a frame of it, and silence in the
  // pause after it.
  const std::vector<int> starts = TraceTimes(dirs.Path("trace.json"), "track-start");
  const std::vector<int> ends = TraceTimes(dirs.Path("trace.json"), "track-end");
  ASSERT_GE(starts.size(), 2u);
  // These counts are asserted because starts[1] and ends[0] are read below.
  ASSERT_GE(ends.size(), 1u);
  // Ends one frame early, as the sound may start up to a frame off. The limit is a small level and
  // not zero because AAC is lossy.
  EXPECT_LT(Peak(d.left, 0, starts[0] - 25), 1e-3f);
  EXPECT_GT(Peak(d.left, starts[0], starts[0] + 1000), 0.01f);
  // Steps through the sound 1 ms at a time, 44 or 45 samples each. A video with no sound at all
  // ends at 10000 and fails the comparison.
  int first = 0;
  while (first < 10000 && Peak(d.left, first, first + 1) < 1e-3f) ++first;
  EXPECT_NEAR(first, starts[0], 25);
  // Leaves 50 ms after the tune's end and one frame before the next start, so only the pause
  // itself has to be silent.
  EXPECT_LT(Peak(d.left, ends[0] + 50, starts[1] - 25), 1e-3f);
}

TEST_F(SaverpackVideo, AMutedSaverIsSilent) {
  const std::string store = dirs.ConfigHome() + "/screensaver/registry/Software/ScreenSaver";
  // The directories have to exist first, because an ofstream does not create them.
  ASSERT_EQ(RunCommand("mkdir -p '" + store + "'"), 0);
  // The temporary stream closes at the end of the statement, so the whole file is on disk before
  // the export starts.
  std::ofstream(store + "/Demo.reg") << "Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Demo]\r\n\""
                                     << package::PreferenceName(package::prefs::AudioMute) << "\"=dword:00000001\r\n";
  const std::string video = dirs.Path("Muted.mp4");
  ASSERT_EQ(Export("-o " + video + " --size 160x120 --seconds 6"), 0) << Errors();
  const Decoded d = Decode(video);
  // Peak gives 0 for no samples, so without this check a video lacking its sound would pass as
  // silent.
  ASSERT_FALSE(d.left.empty());
  EXPECT_LT(Peak(d.left, 0, 6000), 1e-3f);
}

TEST_F(SaverpackVideo, RefusesWithOneLineAndLeavesNothing) {
  struct Case {
    std::string args, message;
  };
  const std::string out = dirs.Path("out.mp4");
  // 321 is within the range but odd, while 4098 is even but above 4096, so each size breaks one
  // rule only.
  const std::vector<Case> cases{
      {"-o " + out + " --size 321x240", "saverpack: --size 321x240: each side must be even and 2 to 4096\n"},
      {"-o " + out + " --size 4098x2000", "saverpack: --size 4098x2000: each side must be even and 2 to 4096\n"},
      {"-o " + out + " --seconds 0", "saverpack: --seconds wants 1 to 3600, not '0'\n"},
      {"-o " + dirs.Path("none/out.mp4") + " --size 64x64 --seconds 1", "saverpack: cannot write " + dirs.Path("none/out.mp4.part")},
      {"--size 64x64", "saverpack: video needs -o Name.mp4\n"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Export(c.args), 0) << c.args;
    const std::string errors = Errors();
    // Compares the start only, since the text after the unwritable path is left open. The messages
    // that end in a line break are pinned whole by the count that follows.
    EXPECT_EQ(errors.substr(0, c.message.size()), c.message) << c.args;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
  saver = dirs.Path("missing.scr");
  EXPECT_NE(Export("-o " + out), 0);
  EXPECT_EQ(Errors().rfind("saverpack: cannot read ", 0), 0u) << Errors();
  // Interrupted half-way: no file under either name.
  saver = dirs.Path("demo/Demo.scr");
  // timeout sends an interrupt after 2 s, while the 600 s video is meant to be still in the
  // making. Its own exit code is then nonzero too, so the two file checks are the ones that count.
  EXPECT_NE(RunCommand("timeout -s INT 2 " + ProgramPath("saverpack") + " video " + saver + " -o " + out +
                       " --size 640x480 --seconds 600 >/dev/null 2>&1"), 0);
  // The refused cases above named the same output, so this covers them as well.
  EXPECT_FALSE(platform::FileExists(out));
  EXPECT_FALSE(platform::FileExists(out + ".part"));
}

// A page plays the exported video in a headless browser and reports, from its own script, the
// duration and whether the picture at a moment is lit.
TEST_F(SaverpackVideo, PlaysInABrowser) {
  std::string browser;
  for (const char* name : {"chromium", "chromium-browser"})
    if (RunCommand(std::string("command -v ") + name + " >/dev/null") == 0) browser = name;
  if (browser.empty()) GTEST_SKIP() << "no chromium on the path to play the video in";
  ASSERT_EQ(Export("-o " + dirs.Path("Demo.mp4") + " --size 320x240 --seconds 8"), 0) << Errors();
  // The page lies beside Demo.mp4, so its relative source finds the video. Loaded metadata starts
  // a seek to 6 s, and the seek's end starts look, which tries again up to 25 times, 200 ms apart.
  // The pre element goes from "pending" to the result or an error.
  std::ofstream(dirs.Path("page.html")) << R"(<!DOCTYPE html>
<video id="v" muted preload="auto" src="Demo.mp4"></video><canvas id="c"></canvas><pre id="r">pending</pre>
<script>
const v = document.getElementById('v'), r = document.getElementById('r');
v.onerror = () => { r.textContent = 'error ' + (v.error && v.error.code); };
v.onloadedmetadata = () => { v.currentTime = 6; };
// A busy browser may hand out the seeked frame a moment late: look again a few times.
const look = (tries) => {
  const c = document.getElementById('c'); c.width = v.videoWidth; c.height = v.videoHeight;
  const g = c.getContext('2d'); g.drawImage(v, 0, 0);
  const d = g.getImageData(0, 0, c.width, c.height).data; let lit = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 30) lit++;
  if (lit === 0 && tries > 0) { setTimeout(() => look(tries - 1), 200); return; }
  r.textContent = 'duration ' + v.duration.toFixed(1) + ' lit ' + lit;
};
v.onseeked = () => look(25);
</script>)";
  // The browser's sandbox refuses to start as root; users run it without this flag.
  const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
  const std::string command = browser + " --headless --disable-gpu --no-first-run --disable-background-networking "
                              "--disable-component-update --disable-sync --allow-file-access-from-files "
                              "--virtual-time-budget=60000 --user-data-dir=" + dirs.Path("profile") + sandbox +
                              " --dump-dom file://" + dirs.Path("page.html") + " >" + dirs.Path("dom.html") + " 2>/dev/null";
  // On a loaded machine the browser may give up before the video has loaded: a few tries.
  std::string page;
  std::size_t result = std::string::npos;
  for (int attempt = 0; attempt < 3; ++attempt) {
    ASSERT_EQ(RunCommand(command), 0);
    std::ifstream dom(dirs.Path("dom.html"));
    page.assign(std::istreambuf_iterator<char>(dom), std::istreambuf_iterator<char>());
    result = page.find("<pre id=\"r\">");
    // The tag is 12 characters long, so its text starts at result + 12. An error text also ends
    // the tries and then fails the check on the first word.
    if (result != std::string::npos && page.compare(result + 12, 7, "pending") != 0) break;
  }
  ASSERT_NE(result, std::string::npos) << page;
  std::istringstream words(page.substr(result + 12));
  std::string duration, lit;
  double seconds = 0;
  int litPixels = 0;
  // Reads a text such as "duration 8.0 lit 76800"; the last number stops at the closing tag.
  words >> duration >> seconds >> lit >> litPixels;
  EXPECT_EQ(duration, "duration") << page.substr(result);
  EXPECT_NEAR(seconds, 8.0, 0.1);
  // More than 7680 of the 76800 pixels, so a black or nearly black picture fails.
  EXPECT_GT(litPixels, kWidth * kHeight / 10);
}

}  // namespace
