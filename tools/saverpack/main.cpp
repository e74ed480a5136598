// saverpack: makes a saver from the engine, a settings text and media files, and lists and
// checks the package of a saver.
#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "build.h"
#include "demo.h"
#include "info.h"
#include "items.h"

namespace {

constexpr const char* kUsage =
    "usage: saverpack build --engine ENGINE --settings SETTINGS.txt [--media-dir DIR] -o Name.scr\n"
    "       saverpack info Name.scr\n"
    "       saverpack demo -o DIR [--engine ENGINE]\n"
    "\n"
    "build  copies the engine (below 620000 bytes), adds the index at 620000, the media files\n"
    "       named by the settings (AudioFile<n>, ConfigBitmap, StartUpFile, BgFileName<n>,\n"
    "       ImageFile<j>Logo<i>, MaskFile<j>Logo<i>, VideoFile) from offset 630000, and the\n"
    "       settings last. Names are looked up inside DIR (default: the settings' folder).\n"
    "info   lists the package's items and key settings and checks that every item the saver\n"
    "       reads is there; exits with 1 when it finds a problem.\n"
    "demo   draws a demonstration saver's pictures into DIR/media, writes DIR/Demo.txt and\n"
    "       builds DIR/Demo.scr (ENGINE defaults to the saverengine beside saverpack).\n";

using Args = std::vector<std::string>;

std::map<std::string, std::string> Options(const Args& args, const std::vector<std::string>& known) {
  std::map<std::string, std::string> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (std::find(known.begin(), known.end(), args[i]) == known.end())
      throw saverpack::EPackError("unknown argument '" + args[i] + "' (see saverpack --help)");
    if (i + 1 == args.size() || args[i + 1].empty()) throw saverpack::EPackError(args[i] + " needs a value");
    if (!values.emplace(args[i], args[i + 1]).second) throw saverpack::EPackError(args[i] + " is given twice");
    ++i;
  }
  return values;
}

int Build(const Args& args) {
  auto values = Options(args, {"--engine", "--settings", "--media-dir", "-o"});
  for (const char* required : {"--engine", "--settings", "-o"})
    if (!values.count(required)) throw saverpack::EPackError(std::string("build needs ") + required);
  for (const std::string& warning :
       saverpack::BuildPackage({values["--engine"], values["--settings"], values["--media-dir"], values["-o"]}))
    std::cerr << "saverpack: warning: " << warning << "\n";
  return 0;
}

int Info(const Args& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') throw saverpack::EPackError("info needs one package file");
  const int problems = saverpack::PrintInfo(args[0], std::cout);
  if (problems == 0) return 0;
  std::cerr << "saverpack: " << problems << (problems == 1 ? " problem" : " problems") << " in " << args[0] << "\n";
  return 1;
}

int Demo(const Args& args) {
  auto values = Options(args, {"-o", "--engine"});
  if (!values.count("-o")) throw saverpack::EPackError("demo needs -o DIR");
  std::cout << saverpack::MakeDemo({values["-o"], values["--engine"]}) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args(argv + std::min(argc, 1), argv + argc);
  if (args.empty() || std::find(args.begin(), args.end(), "--help") != args.end() || args[0] == "-h") {
    std::cout << kUsage;
    return args.empty() ? 2 : 0;
  }
  try {
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "build") return Build(rest);
    if (args[0] == "info") return Info(rest);
    if (args[0] == "demo") return Demo(rest);
    throw saverpack::EPackError("unknown command '" + args[0] + "' (see saverpack --help)");
  } catch (const std::exception& e) {
    std::cerr << "saverpack: " << e.what() << "\n";
    return 2;
  }
}
