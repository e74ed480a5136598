/*
 * Checks the trace output at two levels: one test sends events through the global Trace call into
 * an installed sink with a hand-set clock and compares the whole stream, the other passes single
 * texts to JsonString.
 */
#include <gtest/gtest.h>

#include "backends/sim/json_trace.h"
#include "helpers/stream_text.h"
#include "platform/trace.h"

namespace {

using platform::Trace;
using platform::sim::JsonTraceSink;

TEST(SimTrace, WritesOneJsonObjectALineAtTheClocksTime) {
  base::TMemoryStream out;
  platform::Millis now = 0;
  JsonTraceSink sink(out, [&] { return now; });
  Trace("startup-composed");  // no sink yet: nothing is written anywhere
  platform::SetTraceSink(&sink);
  Trace("startup-composed");
  // The sink's clock captures this variable by reference, so the two events below carry 1000 while
  // the earlier one has 0.
  now = 1000;
  Trace("bg-transition-start", {{"slot", 3}, {"type", 17}});
  Trace("track-start", {{"track", 0}, {"file", "temp.mid"}});
  // The sink is a local object, so the global pointer must be cleared before it goes; "handover"
  // then leaves no line.
  platform::SetTraceSink(nullptr);
  Trace("handover");
  EXPECT_EQ(testhelpers::StreamText(out),
            "{\"t\": 0, \"event\": \"startup-composed\"}\n"
            "{\"t\": 1000, \"event\": \"bg-transition-start\", \"slot\": 3, \"type\": 17}\n"
            "{\"t\": 1000, \"event\": \"track-start\", \"track\": 0, \"file\": \"temp.mid\"}\n");
}

TEST(SimTrace, EscapesTextsFromOutside) {
  struct Case {
    const char* text;
    const char* json;
  };
  // Valid UTF-8 passes unchanged; an encoded surrogate (ed a0 80) or an overlong form (e0 80 af)
  // is escaped byte by byte.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"'x\" is \\ bad", "\"'x\\\" is \\\\ bad\""},
      {"two\nlines\r\t", "\"two\\nlines\\r\\t\""},
      {"\x01\x1f", "\"\\u0001\\u001f\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      // Code-page bytes that are no UTF-8 read as Latin-1.
      {"caf\xe9", "\"caf\\u00e9\""},
      {"\xc3", "\"\\u00c3\""},
      {"\xff\xf5\x80\x80\x80", "\"\\u00ff\\u00f5\\u0080\\u0080\\u0080\""},
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
      {"\xe0\x80\xaf", "\"\\u00e0\\u0080\\u00af\""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::sim::JsonString(c.text), c.json) << c.text;
}

}  // namespace
