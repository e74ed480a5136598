// The author's manual carries the key reference exactly as saverpack keys makes it from the key
// table (scripts/update-manual.sh writes it in again after the table changes).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "saverpack/key_reference.h"

namespace {

std::string ManualText() {
  std::ifstream in(SOURCE_DIR "/docs/authoring.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Manual, CarriesTheKeyReferenceAsSaverpackMakesIt) {
  const std::string manual = ManualText();
  const std::size_t begin = manual.find(saverpack::kReferenceBegin);
  ASSERT_NE(begin, std::string::npos) << "docs/authoring.md has no generated part";
  const std::size_t end = manual.find(saverpack::kReferenceEnd, begin);
  ASSERT_NE(end, std::string::npos);
  const std::string generated = manual.substr(begin, end - begin + std::string(saverpack::kReferenceEnd).size() + 1);
  EXPECT_EQ(generated, saverpack::KeyReference()) << "run scripts/update-manual.sh";
}

}  // namespace
