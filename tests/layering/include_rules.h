#pragma once
// The layering rule: each folder includes only its own headers, those of the folders it builds
// on (src/layers.txt, which CMake links by as well), the C++ standard library, and the outside
// libraries the table of outside headers grants it.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layering {

// The layer graph: every folder with the folders whose headers it may include, itself among
// them. Folders of src/ go without the prefix ("gfx"); the others with it ("tests/gfx").
struct TLayerGraph {
  std::map<std::string, std::set<std::string>> Reach;
};

// Reads the graph from its text (see src/layers.txt); a line that is not "folder target
// uses...", a folder named twice, or one that builds on a folder not above it throws
// std::runtime_error naming the line.
TLayerGraph ParseLayerGraph(const std::string& text);

// One line per include that breaks the rule, "src/gfx/paint.cpp:3: ..." saying what it may
// include instead; also one for every source file under src/, tests/, tools/ or bench/ of the
// project root that lies in no folder of the graph.
std::vector<std::string> LayeringViolations(const std::filesystem::path& projectRoot, const TLayerGraph& graph);

// The files of src/ that the file includes, directly or through others, as paths from the
// project root ("src/app/options.h"); the file itself among them.
std::set<std::string> IncludedFiles(const std::filesystem::path& projectRoot, const std::string& file);

}  // namespace layering
