/*
 * Keeps one temporary folder for the whole process and writes each input behind a block of zero
 * bytes.
 */
#include "fuzz/fuzz_support.h"

#include <fstream>
#include <vector>

#include "helpers/package_writer.h"

namespace fuzz {

const testhelpers::TempDirs& Dirs() {
  static const testhelpers::TempDirs dirs;
  return dirs;
}

std::string WriteProgramFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  // Built once and reused, since inputs come in large numbers.
  static const std::vector<char> image(testhelpers::kIndexOffset, '\0');
  const std::string path = Dirs().Path(name);
  // Truncating keeps a longer earlier input from leaving its tail behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzz
