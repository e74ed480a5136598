/*
 * Loads byte strings into a string list through a memory stream and checks how lines are split,
 * where loading stops and how names are looked up. Load does the stream work for all the tests.
 */
#include "base/stringlist.h"

#include <gtest/gtest.h>

namespace {

base::TStringList Load(std::string_view bytes, std::int64_t from = 0) {
  base::TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(from);
  base::TStringList list;
  list.LoadFromStream(stream);
  return list;
}

TEST(TStringList, SplitsAtEveryLineEndAndStopsAtTheFirstNul) {
  struct Case {
    // A view with an explicit length keeps an embedded NUL in the text, where a plain literal
    // would be cut off at it.
    std::string_view text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\r\n", {""}},
      {"", {}},
      {std::string_view("a=1\0junk\nb=2", 12), {"a=1"}},
      {std::string_view("\0a=1", 4), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.text).Lines(), c.lines) << c.text;
}

TEST(TStringList, TextLongerThanOneReadStillEndsAtItsNul) {
  // The long first line pushes the NUL far into the stream, so it must also be found beyond the
  // first block read.
  std::string text(100000, 'a');
  text += "\nlast=1";
  text.push_back('\0');
  text += "after=2";
  const auto list = Load(text);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].size(), 100000u);
  EXPECT_EQ(list.Values("last"), "1");
  EXPECT_EQ(list.Values("after"), "");
}

TEST(TStringList, LoadsFromTheStreamPosition) {
  EXPECT_EQ(Load("skip\nx=1\n", 5).Lines(), std::vector<std::string>{"x=1"});
}

TEST(TStringList, LooksUpNamesWithoutCaseFirstMatchUntrimmed) {
  auto list = Load("*******\nBgImgCount=3\nbgimgcount=4\nText1= spaced \nnovalue\nEmpty=\nA=b=c\n");
  EXPECT_EQ(list.Values("BGIMGCOUNT"), "3");
  EXPECT_EQ(list.Values("Text1"), " spaced ");
  EXPECT_EQ(list.Values("A"), "b=c");
  EXPECT_EQ(list.Values("Empty"), "");
  EXPECT_EQ(list.Values("novalue"), "");
  EXPECT_EQ(list.Values("Missing"), "");
  // Values gives an empty string for an empty value and for a missing name alike; the index tells
  // them apart.
  EXPECT_EQ(list.IndexOfName("Empty"), 5);
  EXPECT_EQ(list.IndexOfName("novalue"), -1);
}

}  // namespace
