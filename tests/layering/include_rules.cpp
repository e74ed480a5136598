#include "layering/include_rules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string_view>

namespace layering {
namespace {

namespace fs = std::filesystem;

// The layers, each with the layers directly below it that it uses; a layer may include what those
// may include too. Bottom up, as DESIGN.md draws them.
struct TLayer {
  std::string_view Folder;
  std::vector<std::string_view> Uses;
};

const TLayer kLayers[] = {
    {"base", {}},
    {"gfx", {"base"}},
    {"platform", {"gfx"}},
    {"components", {"platform"}},
    {"support", {"components"}},
    {"package", {"components"}},
    {"effects", {"components"}},
    {"overlays", {"support", "package", "effects"}},
    {"framework", {"support", "package", "effects", "overlays"}},
    {"saver", {"framework"}},
    {"config", {"framework"}},
    {"backends/posix", {"platform"}},
    {"backends/media", {"platform"}},
    // The simulated devices learn their clips' lengths from the real decoders.
    {"backends/sim", {"components", "backends/media"}},
    {"backends/qt", {"components"}},
    {"backends/win32", {"components"}},
    {"backends/stub", {"components"}},
    {"app",
     {"saver", "config", "backends/posix", "backends/media", "backends/sim", "backends/qt", "backends/win32",
      "backends/stub"}},
};

// Outside libraries and the folders (under src/) whose files alone may include their headers.
struct TLibrary {
  std::string_view Name;
  std::vector<std::string_view> HeaderPrefixes;
  std::string_view Folder;
};

const TLibrary kLibraries[] = {
    {"Qt and X11", {"Q", "X11/"}, "backends/qt/"},
    {"the media libraries",
     {"libavcodec/", "libavformat/", "libavutil/", "libswresample/", "libswscale/", "fluidsynth", "SDL"},
     "backends/media/"},
    {"libpng", {"png.h"}, "backends/sim/"},
    {"libjpeg", {"jpeglib.h", "jerror.h", "jconfig.h", "jmorecfg.h"}, "support/JpgImg/"},
    {"Windows", {"windows.h", "winbase.h", "winreg.h", "wingdi.h", "winuser.h", "mmsystem.h", "commctrl.h"},
     "backends/win32/"},
    {"the operating system",
     {"unistd.h", "fcntl.h", "sys/", "dirent.h", "pwd.h", "signal.h", "pthread.h", "poll.h", "dlfcn.h", "termios.h"},
     "backends/"},
};

// Every layer with all the layers it may include, itself among them.
std::map<std::string_view, std::set<std::string_view>> Reachable() {
  std::map<std::string_view, std::set<std::string_view>> reach;
  for (const TLayer& layer : kLayers) {
    std::set<std::string_view>& allowed = reach[layer.Folder];
    allowed.insert(layer.Folder);
    for (std::string_view used : layer.Uses) allowed.insert(reach.at(used).begin(), reach.at(used).end());
  }
  return reach;
}

// "gfx/paint.cpp" -> "gfx", "backends/qt/qt_loop.h" -> "backends/qt"; empty for a file at the top.
std::string LayerOf(const std::string& path) {
  const std::size_t first = path.find('/');
  if (first == std::string::npos) return {};
  const std::string top = path.substr(0, first);
  if (top != "backends") return top;
  const std::size_t second = path.find('/', first + 1);
  return second == std::string::npos ? std::string{} : path.substr(0, second);
}

std::string Joined(const std::set<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

const TLibrary* LibraryOf(const std::string& header) {
  for (const TLibrary& library : kLibraries)
    for (std::string_view prefix : library.HeaderPrefixes)
      if (header.starts_with(prefix)) return &library;
  return nullptr;
}

class TChecker {
public:
  explicit TChecker(std::vector<std::string>& violations) : violations_(violations) {}

  void CheckFile(const fs::path& file, const std::string& path) {
    const std::string layer = LayerOf(path);
    const auto allowed = reach_.find(layer);
    if (allowed == reach_.end()) {
      violations_.push_back("src/" + path + ": not in any layer of the layer table");
      return;
    }
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string where = "src/" + path + ":" + std::to_string(number) + ": ";
      if (match[1] == "\"")
        CheckLayerInclude(where, allowed->second, layer, match[2]);
      else
        CheckLibraryInclude(where, path, match[2]);
    }
  }

private:
  void CheckLayerInclude(const std::string& where, const std::set<std::string_view>& allowed,
                         const std::string& layer, const std::string& header) {
    const std::string target = LayerOf(header);
    if (target.empty())
      violations_.push_back(where + "\"" + header + "\" is not written from src/");
    else if (!allowed.contains(target))
      violations_.push_back(where + "includes " + header + ", but " + layer + " may include only " + Joined(allowed));
  }

  void CheckLibraryInclude(const std::string& where, const std::string& path, const std::string& header) {
    const TLibrary* library = LibraryOf(header);
    if (library && !path.starts_with(library->Folder))
      violations_.push_back(where + "includes <" + header + ">, but only src/" + std::string(library->Folder) +
                            " may use " + std::string(library->Name));
  }

  std::vector<std::string>& violations_;
  const std::map<std::string_view, std::set<std::string_view>> reach_ = Reachable();
};

bool IsSource(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".inc";
}

}  // namespace

std::vector<std::string> LayeringViolations(const fs::path& srcRoot) {
  std::vector<std::string> violations;
  TChecker checker(violations);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(srcRoot))
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) checker.CheckFile(file, fs::relative(file, srcRoot).generic_string());
  return violations;
}

}  // namespace layering
