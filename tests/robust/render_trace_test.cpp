// The --render driver on hostile packages: texts from the package reach the trace (track
// names, error messages) and must leave every line one valid JSON object; the standard
// handler's lines on standard error carry no control characters; the frames are still written.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "app/render.h"
#include "helpers/temp_dirs.h"
#include "robust/hostile_package.h"
#include "saver/saver_factory.h"

namespace robust_tests {
namespace {

// A flat object of the trace's shape: {"name": number or string, ...}, strings with the JSON
// escapes and no raw control characters or malformed UTF-8.
class FlatJson {
 public:
  // Only a reference is kept, so the text must outlive the checker.
  explicit FlatJson(const std::string& text) : s_(text) {}

  // Parses from the current position and never rewinds, so an instance can check its text once.
  // The loop body runs before the first comma test, so an object without pairs is refused, and the
  // closing brace must be the last character: a trailing space fails too.
  bool Valid() {
    if (!Take('{')) return false;
    do {
      if (!String() || !Take(':')) return false;
      // A value that does not open with a quote has to be a number, so true, null and nested
      // objects are refused.
      if (!(Peek() == '"' ? String() : Number())) return false;
    } while (Take(','));
    return Take('}') && at_ == s_.size();
  }

 private:
  // Skips spaces only, so a tab between tokens fails. The zero character returned at the end
  // matches none of the tokens asked for.
  char Peek() {
    while (at_ < s_.size() && s_[at_] == ' ') ++at_;
    return at_ < s_.size() ? s_[at_] : '\0';
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  // Whole numbers only: for 1.5 this stops at the point, and Valid then finds neither a comma nor
  // a closing brace.
  bool Number() {
    Take('-');
    const std::size_t start = at_;
    while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
    return at_ > start;
  }
  bool String() {
    if (!Take('"')) return false;
    while (at_ < s_.size()) {
      // Plain char may be signed; the cast keeps bytes from 0x80 up from looking negative and
      // failing the control character test below.
      const auto c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (at_ >= s_.size()) return false;
        const char e = s_[at_++];
        if (e == 'u') {
          for (int k = 0; k < 4; ++k)
            if (at_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[at_++])))
              return false;
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      } else if (c >= 0x80 && !Utf8Tail(c)) {
        return false;
      }
    }
    return false;
  }
  // Takes the bytes that must follow a lead byte: one after 0xC3, two after 0xE2, three after
  // 0xF4. A stray continuation byte such as 0x82 cannot lead and gives -1.
  bool Utf8Tail(unsigned char lead) {
    const int tail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (tail < 0 || lead > 0xF4) return false;
    for (int k = 0; k < tail; ++k)
      if (at_ >= s_.size() || (static_cast<unsigned char>(s_[at_++]) & 0xC0) != 0x80) return false;
    return true;
  }

  const std::string& s_;
  std::size_t at_ = 0;
};

TEST(HostileRender, PackageTextsKeepEveryTraceLineValidJson) {
  const struct {
    const char* name;
    void (*edit)(HostilePackage&);
  } cases[] = {
      {"track names with quotes, controls and stray bytes",
       [](HostilePackage& p) {
         // Two sequences break off here: 0xC3 is followed by 0x28, which is no continuation byte,
         // and 0xE2 0x82 by a dot in place of its third byte.
         p.SetSettings("AudioFile", "tu\"ne\\\x01\x7f\xff\xc3\x28\xe2\x82.mid");
       }},
      {"unsafe extension in the error message",
       [](HostilePackage& p) { p.SetSettings("AudioFile", "x\"\x02/..\xc0"); }},
      {"integer text in the error message",
       [](HostilePackage& p) { p.SetSetting("BgImgCount", "\"\\\x1b[2J\xed\xa0\x80"); }},
      {"index value in the error message",
       [](HostilePackage& p) { p.SetIndex("BgPointer", "\t\"}{\xf4\x90\x80\x80"); }},
  };
  for (const auto& c : cases) {
    testhelpers::TempDirs dirs;
    HostilePackage package = HostilePackage::Full(dirs.Root());
    c.edit(package);
    app::TRenderOptions options;
    options.PackagePath = dirs.Path("Hostile.scr");
    options.OutputDir = dirs.Path("frames");
    options.TracePath = dirs.Path("trace.jsonl");
    options.Size = {64, 48};
    options.Times = {1000, 2500};
    testhelpers::WriteFileBytes(options.PackagePath, package.Build());

    testing::internal::CaptureStderr();
    ASSERT_NO_THROW(app::RenderFrames(options, CreateSaverForm)) << c.name;
    const std::string shown = testing::internal::GetCapturedStderr();
    // Without any output the character check below would pass without testing anything.
    EXPECT_FALSE(shown.empty()) << c.name;
    for (char ch : shown)
      EXPECT_TRUE(ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F))
          << c.name << ": control character " << int(ch) << " on standard error";
    for (platform::Millis time : options.Times)
      EXPECT_TRUE(std::filesystem::exists(app::FramePath(options.OutputDir, time)))
          << c.name << " at " << time;
    // Binary mode hands the checker the bytes as written; a carriage return before the newline
    // would then fail Valid.
    std::ifstream trace(options.TracePath, std::ios::binary);
    int lines = 0, errors = 0;
    // A raw newline from a package text would split its object over two lines, and neither half
    // would be valid.
    for (std::string line; std::getline(trace, line); ++lines) {
      EXPECT_TRUE(FlatJson(line).Valid()) << c.name << ": " << line;
      errors += line.find("\"event\": \"error\"") != std::string::npos;
    }
    EXPECT_GT(lines, 0) << c.name;
    // Shows that the spoiled setting really led to an error event, so the line checks above had
    // one to judge.
    EXPECT_GT(errors, 0) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(dirs.SystemDir())) << c.name;
  }
}

}  // namespace
}  // namespace robust_tests
