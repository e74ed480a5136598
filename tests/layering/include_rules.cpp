/*
 * Checks the include lines of a project's sources against a graph of folders. ParseLayerGraph
 * works out which folders each folder may reach; LayeringViolations then gathers the source files
 * and hands them in sorted order to a TChecker. The checker finds each file's folder in the graph,
 * judges quoted includes by the graph and angle includes by the two header tables, and appends
 * what it finds to one shared list. IncludedFiles stands apart and follows quoted includes without
 * a graph. Includes are found by matching text, so one inside an inactive conditional counts too.
 */
#include "layering/include_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace layering {
namespace {

namespace fs = std::filesystem;

// The trees that are checked; src/ folders are named without the prefix.
constexpr std::string_view kTrees[] = {"src", "tests", "tools", "bench"};

// The headers of the C++ standard library.
const std::set<std::string_view> kStandardHeaders = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype", "cerrno", "cfenv",
    "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "codecvt", "compare", "complex",
    "concepts", "condition_variable", "coroutine", "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio",
    "cstdlib", "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "filesystem",
    "format", "forward_list", "fstream", "functional", "future", "initializer_list", "iomanip", "ios", "iosfwd",
    "iostream", "istream", "iterator", "latch", "limits", "list", "locale", "map", "memory", "memory_resource",
    "mutex", "new", "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio", "regex",
    "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span", "sstream", "stack",
    "stdexcept", "stop_token", "streambuf", "string", "string_view", "syncstream", "system_error", "thread", "tuple",
    "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray", "variant",
    "vector", "version"};

// Outside libraries: the beginnings of their header names and the folders whose files (those of
// the folders inside them too) may include those headers.
struct TLibrary {
  std::string_view Name;
  std::vector<std::string_view> HeaderPrefixes;
  std::vector<std::string_view> Folders;
};

// LibraryOf takes the first entry with a fitting prefix, so a new prefix must not also match
// headers of a later entry. Case matters: "Q" covers QWidget, "sys/" covers sys/stat.h. The
// folders are written in graph terms, without src/.
const TLibrary kLibraries[] = {
    {"Qt", {"Q"}, {"backends/qt", "tests/backends/qt", "tests/config_qt", "tests/e2e", "tests/helpers"}},
    {"X11", {"X11/"}, {"backends/qt", "tests/e2e"}},
    {"FFmpeg",
     {"libavcodec/", "libavformat/", "libavutil/", "libswresample/", "libswscale/"},
     {"backends/media", "tests/helpers", "tests/saverpack", "tools/saverpack/av"}},
    {"FluidSynth", {"fluidsynth"}, {"backends/media", "tests/backends/media"}},
    {"SDL2", {"SDL"}, {"backends/media"}},
    {"ALSA", {"alsa/"}, {"backends/media"}},
    {"OpenMP", {"omp.h"}, {"backends/media"}},
    {"libpng", {"png.h"}, {"backends/sim"}},
    {"the compiler's x86 vector intrinsics", {"emmintrin.h"}, {"support/JpgImg"}},
    {"libjpeg", {"jpeglib.h", "jerror.h", "jconfig.h", "jmorecfg.h"},
     {"support/JpgImg", "tests/helpers", "tools/saverpack", "bench/jpeg"}},
    {"libexif", {"libexif/"}, {"tools/saverpack/av", "tests/saverpack"}},
    {"Windows",
     {"windows.h", "winbase.h", "winreg.h", "wingdi.h", "winuser.h", "mmsystem.h", "commctrl.h", "digitalv.h", "io.h"},
     {"backends/win32", "tests/backends/win32", "tests/e2e", "tests/helpers", "tools/saverpack/win32"}},
    {"POSIX",
     {"unistd.h", "fcntl.h", "sys/", "dirent.h", "pwd.h", "signal.h", "poll.h", "dlfcn.h", "termios.h", "sched.h"},
     {"backends/posix", "backends/media", "backends/qt", "tests/backends/posix", "tests/backends/sim", "tests/e2e",
      "tests/package", "tests/robust", "tests/saverpack", "tools/saverpack/posix", "bench/frame", "bench/startup"}},
    {"the C library's allocator and the sanitizer runtime", {"malloc.h", "sanitizer/"}, {"tests/robust"}},
    {"GoogleTest", {"gtest/", "gmock/"}, {"tests"}},
    {"Google Benchmark", {"benchmark/"}, {"bench"}},
};

// A path of the project as the graph names it: without the prefix in src/.
std::string InGraphTerms(const std::string& path) { return path.starts_with("src/") ? path.substr(4) : path; }

// The search starts past "src", the first of kTrees, because its folders carry no prefix: "gfx"
// passes, "tests/gfx" does not. The added slash keeps a folder named "toolset" from counting as
// part of tools/.
bool IsSrcFolder(const std::string& folder) {
  return std::none_of(std::begin(kTrees) + 1, std::end(kTrees),
                      [&](std::string_view tree) { return folder.starts_with(std::string(tree) + "/"); });
}

// Whether the path lies inside the folder.
bool Within(const std::string& path, std::string_view folder) {
  // Without the slash test, "backends/qt" would also cover "backends/qtx/a.cpp".
  return path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/';
}

std::string Joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Going through a set sorts the names, so messages list folders alphabetically whatever their
// order in the table.
std::string Joined(const std::vector<std::string_view>& names) {
  return Joined(std::set<std::string>(names.begin(), names.end()));
}

const TLibrary* LibraryOf(const std::string& header) {
  for (const TLibrary& library : kLibraries)
    for (std::string_view prefix : library.HeaderPrefixes)
      if (header.starts_with(prefix)) return &library;
  return nullptr;
}

// Keeps references to the root, the graph and the list, so all three must outlive the checker.
// Nothing is remembered between files.
class TChecker {
public:
  TChecker(const fs::path& root, const TLayerGraph& graph, std::vector<std::string>& violations)
      : root_(root), graph_(graph), violations_(violations) {}

  // "src/gfx/paint.cpp" is checked as a file of the folder "gfx".
  void CheckFile(const std::string& path) {
    const std::string folder = FolderOf(path);
    // Without a folder there is no set of allowed folders to compare with, so the file gets this
    // one message and its includes are not read.
    if (folder.empty()) {
      violations_.push_back(path + ": in no folder of the layer graph");
      return;
    }
    // The first group holds the opening mark, which tells the two kinds of include apart, and the
    // second the header name. Blanks around the hash are accepted, so "  #  include <unistd.h>"
    // matches; a line that starts with a comment sign does not.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(root_ / path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string where = path + ":" + std::to_string(number) + ": ";
      if (match[1] == "\"")
        CheckQuotedInclude(where, path, folder, match[2]);
      else
        CheckAngleInclude(where, path, match[2]);
    }
  }

private:
  // The innermost folder of the graph that holds the file, or empty.
  std::string FolderOf(const std::string& path) const {
    // Cuts the path at its last slash until a graph folder is left. "src/backends/win32/files.cpp"
    // becomes "backends/win32/files.cpp" and then "backends/win32"; were that not in the graph,
    // "backends" would be tried next.
    std::string key = InGraphTerms(path);
    for (std::size_t slash = key.rfind('/'); slash != std::string::npos; slash = key.rfind('/')) {
      key.resize(slash);
      if (graph_.Reach.contains(key)) return key;
    }
    return {};
  }

  // Where a quoted include leads: src/ names its headers from src/; the other trees also by
  // a bare name beside the file, or from src/, tests/ or tools/ as their include paths go.
  std::string IncludedFolder(const std::string& path, const std::string& folder, const std::string& header) const {
    // In src/ the name alone decides and the header need not exist: "platform/window.h" leads to
    // "platform", while a bare "bmp.h" has no folder to look up and gives an empty result.
    if (path.starts_with("src/")) return FolderOf("src/" + header);
    if (header.find('/') == std::string::npos && fs::exists((root_ / path).parent_path() / header)) return folder;
    // The first tree that has the file wins: "helpers/dirs.h" is looked for in src/ before tests/.
    for (std::string_view tree : {"src", "tests", "tools"})
      if (fs::exists(root_ / tree / header)) return FolderOf(std::string(tree) + "/" + header);
    return {};
  }

  void CheckQuotedInclude(const std::string& where, const std::string& path, const std::string& folder,
                          const std::string& header) {
    const std::string target = IncludedFolder(path, folder, header);
    // The lookup cannot throw, because FolderOf returns only keys of the graph or an empty name,
    // and CheckFile has already turned the empty one away.
    const std::set<std::string>& allowed = graph_.Reach.at(folder);
    if (target.empty())
      violations_.push_back(where + "\"" + header + "\" lies in no folder of the layer graph" +
                            (path.starts_with("src/") ? " (headers of src/ are named from src/)" : ""));
    else if (!allowed.contains(target))
      violations_.push_back(where + "includes " + header + ", but " + folder + " may include only " + Joined(allowed));
  }

  void CheckAngleInclude(const std::string& where, const std::string& path, const std::string& header) {
    // Standard headers are allowed everywhere, but only under the names in the set: <cstring>
    // passes, while <string.h> is in neither table and is reported.
    if (kStandardHeaders.contains(header)) return;
    const TLibrary* library = LibraryOf(header);
    if (!library)
      violations_.push_back(where + "includes <" + header +
                            ">, which is neither a standard header nor in the table of outside headers");
    else if (std::none_of(library->Folders.begin(), library->Folders.end(),
                          [&](std::string_view granted) { return Within(InGraphTerms(path), granted); }))
      violations_.push_back(where + "includes <" + header + ">, but only " + Joined(library->Folders) + " may use " +
                            std::string(library->Name));
  }

  const fs::path& root_;
  const TLayerGraph& graph_;
  std::vector<std::string>& violations_;
};

// Decides which files are checked at all; those with other endings, such as .hpp or .c, are passed
// over.
bool IsSource(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".inc";
}

}  // namespace

TLayerGraph ParseLayerGraph(const std::string& text) {
  TLayerGraph graph;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Drops a trailing comment. With no '#' on the line, find gives npos and substr keeps all of
    // it. A line left without words is skipped but still counted, so error messages name the true
    // line.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string folder, target, used;
    if (!(words >> folder)) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    // The target column must be there, but its value is not used here, so a "-" will do.
    if (!(words >> target)) throw std::runtime_error(where + folder + " has no target column");
    if (graph.Reach.contains(folder)) throw std::runtime_error(where + folder + " is named twice");
    std::set<std::string> reach = {folder};
    while (words >> used) {
      // Each used folder must already have been read, which makes one pass enough: its own set is
      // complete by now, and cycles are impossible. A folder that lists itself is refused too, as
      // it joins the graph only after this loop.
      const auto below = graph.Reach.find(used);
      if (below == graph.Reach.end())
        throw std::runtime_error(where + folder + " builds on " + used + ", which is not above it");
      // A src/ folder passes on everything it reaches, while another tree's folder adds just
      // itself. With "gfx" reaching base, and "tests/helpers" built on platform, a folder using
      // both gets base, gfx and tests/helpers, but not platform.
      if (IsSrcFolder(used))
        reach.insert(below->second.begin(), below->second.end());
      else
        reach.insert(used);
    }
    graph.Reach.emplace(folder, std::move(reach));
  }
  return graph;
}

std::set<std::string> IncludedFiles(const fs::path& projectRoot, const std::string& file) {
  // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
  // string, hence the "re" delimiter.
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::set<std::string> found = {file};
  std::vector<std::string> pending = {file};
  while (!pending.empty()) {
    std::ifstream in(projectRoot / pending.back());
    pending.pop_back();
    std::string line;
    std::smatch match;
    // Names are taken as starting from src/. A file is queued only when it is new to the set, so
    // headers that include each other do not loop. One that cannot be opened yields no lines but
    // stays in the result.
    while (std::getline(in, line))
      if (std::regex_search(line, match, include) && found.insert("src/" + match[1].str()).second)
        pending.push_back("src/" + match[1].str());
  }
  return found;
}

std::vector<std::string> LayeringViolations(const fs::path& projectRoot, const TLayerGraph& graph) {
  std::vector<std::string> files;
  for (std::string_view tree : kTrees) {
    // A project may lack some of the trees; iterating over a missing folder would throw.
    if (!fs::is_directory(projectRoot / tree)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(projectRoot / tree))
      if (entry.is_regular_file() && IsSource(entry.path()))
        files.push_back(fs::relative(entry.path(), projectRoot).generic_string());
  }
  // Directory iteration has no fixed order, so sorting is what makes the report repeatable.
  std::sort(files.begin(), files.end());
  std::vector<std::string> violations;
  TChecker checker(projectRoot, graph, violations);
  for (const std::string& file : files) checker.CheckFile(file);
  return violations;
}

}  // namespace layering
