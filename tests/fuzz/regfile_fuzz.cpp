// The preferences file parser: the input up to its first NUL is a key file, the rest a key path
// as the registry accessor takes it ("\" between names). Writing what was read and reading it
// again must give the same values, and the key's file must lie inside the store.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "backends/posix/regfile.h"
#include "platform/regstore.h"

namespace {

platform::TRegKeyPath KeyPathOf(std::string_view text) {
  platform::TRegKeyPath path;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\\'), text.size());
    if (end > 0) path.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return path;
}

bool Same(const platform::TRegValues& a, const platform::TRegValues& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].isDword != b[i].isDword || a[i].dword != b[i].dword || a[i].raw != b[i].raw)
      return false;
  return true;
}

// Inside the store: below its folder, no "." or ".." on the way, no name longer than a file
// name may be.
bool InsideStore(const std::string& file) {
  const std::string root = platform::RegistryDir() + "/";
  if (!file.starts_with(root)) return false;
  std::string_view rest = std::string_view(file).substr(root.size());
  while (!rest.empty()) {
    const std::string_view name = rest.substr(0, rest.find('/'));
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    rest.remove_prefix(std::min(name.size() + 1, rest.size()));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Dirs();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = std::min(input.find('\0'), input.size());
  const platform::TRegKeyPath key = KeyPathOf(input.substr(std::min(nul + 1, input.size())));

  const platform::TRegValues values = platform::posix::ParseRegFile(input.substr(0, nul));
  if (const auto text = platform::posix::FormatRegFile(key, values))
    if (!Same(platform::posix::ParseRegFile(*text), values)) std::abort();
  if (!key.empty() && !InsideStore(platform::RegKeyFileName(key))) std::abort();
  return 0;
}
