/*
 * Runs literal texts through both string-to-integer conversions: one test expects success and the
 * value through TryStrToInt, the other expects StrToInt to throw with the offending text quoted in
 * its message.
 */
#include "base/intconv.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"

namespace {

// Hexadecimal digits after $, x or 0x fill the 32 bits as they stand, so $FFFFFFFF gives -1,
// whereas decimal 2147483648 is out of range and rejected.
TEST(StrToInt, AcceptsDecimalAndHexadecimalForms) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"0", 0},           {"3", 3},           {" 3", 3},          {"   -17", -17},
      {"+42", 42},        {"2147483647", 2147483647},             {"-2147483648", INT32_MIN},
      {"$A", 10},         {"xff", 255},       {"X1F", 31},        {"0x7FFFFFFF", INT32_MAX},
      {"0XaB", 171},      {"$FFFFFFFF", -1},  {"$80000000", INT32_MIN}, {"  $10", 16},
      {"007", 7},         {"$00000001", 1},
  };
  for (const auto& c : cases) {
    std::int32_t v = 0;
    EXPECT_TRUE(base::TryStrToInt(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(StrToInt, RejectsEverythingElseNamingTheText) {
  const char* cases[] = {"", " ", "3 ", "abc", "2147483648", "-2147483649", "$", "0x",
                         "$123456789", "-$A", "1.5", "+", "- 1", "$G", "\t3", "12a"};
  for (const char* text : cases) {
    try {
      base::StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const base::EConvertError& e) {
      // Leading blanks are allowed but trailing ones are not, and the message quotes the text
      // untrimmed.
      EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
