/*
 * Holds the direct JSON writer to the output of the general one by writing the same records
 * through both and comparing the text. Nested records cover wide integers, floats, enumerations,
 * arrays and lists of lists, and small builders vary one part of a filled entry for each case. Two
 * further tests check that the target string's memory is reused and that the writer can be driven
 * call by call.
 */
#include "platform/data/JsonWriter.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace writer_records {

enum class Side : int { Player = 0, Enemy = 1 };

struct Objective {
    int id = 0;
    std::string text;
    bool done = false;
    float progress = 0.0f;
    TARNHOLD_JSON_RECORD(Objective, id, text, done, progress)
};

struct Entry {
    std::string name;
    std::int64_t big = 0;
    std::uint64_t huge = 0;
    double exact = 0.0;
    Side side = Side::Player;  // an enumeration: through the general value
    std::array<float, 3> position{};
    std::vector<int> counts;
    std::vector<Objective> objectives;
    // The elements of a vector of bool are proxies and not real bool objects, so this member
    // checks that the writer copes with them.
    std::vector<std::vector<bool>> grid;
};
TARNHOLD_JSON_RECORD_NON_INTRUSIVE(Entry, name, big, huge, exact, side, position, counts, objectives, grid)

struct Wrapper {
    std::vector<Entry> items;
    TARNHOLD_JSON_RECORD(Wrapper, items)
};

}  // namespace writer_records

namespace {

using writer_records::Entry;
using writer_records::Objective;
using writer_records::Side;
using writer_records::Wrapper;

// The writer's text must be the general writer's, byte for byte: saves written by either read the
// same, and a stored text does not change because the writer did.
struct WriterCase {
    const char* name;
    Wrapper value;
};

// The common starting point of the cases. The 64-bit extremes would lose digits if they went
// through a double, the negative zero carries a sign, and the grid has an empty row.
Entry Plain() {
    Entry e;
    e.name = "Kill 10 enemies";
    e.big = std::numeric_limits<std::int64_t>::min();
    e.huge = std::numeric_limits<std::uint64_t>::max();
    e.exact = 0.1;
    e.side = Side::Enemy;
    e.position = {1.5f, -0.0f, 3.0f};
    e.counts = {0, -1, 2147483647};
    e.objectives = {{1, "first", false, 0.0f}, {2, "second", true, 10.0f}};
    e.grid = {{true, false}, {}};
    return e;
}

Wrapper WithText(std::string text) {
    Entry e = Plain();
    e.name = std::move(text);
    // Copied from e.name because text has been moved from by now. The same characters are thus
    // tested in the entry and one level deeper.
    e.objectives[0].text = e.name;
    return {{e}};
}

Wrapper WithProgress(std::vector<float> values) {
    Entry e = Plain();
    e.objectives.clear();
    // The index serves as id, so a difference in the output can be traced to its value.
    for (std::size_t i = 0; i < values.size(); ++i) e.objectives.push_back({static_cast<int>(i), "p", false, values[i]});
    return {{e}};
}

class JsonWriterMatches : public ::testing::TestWithParam<WriterCase> {};

TEST_P(JsonWriterMatches, TheGeneralWritersText) {
    const Wrapper& value = GetParam().value;
    // Catches the warnings that the cases with invalid UTF-8 cause.
    platform::CaptureLog log;
    const std::string expected = platform::ToJson(value);
    // Starts with old content, so a writer that appended and did not replace would fail every
    // case.
    std::string text = "left over from an earlier save";
    platform::WriteJsonTo(text, value);
    EXPECT_EQ(text, expected);
    // And reads back as the general reader reads it.
    const auto back = platform::FromJson<Wrapper>(text);
    ASSERT_TRUE(back) << back.Error();
    // Only the count is compared, since not every value comes back: NaN and the infinities are
    // written as null, which reads as the default.
    EXPECT_EQ(back->items.size(), value.items.size());
}

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// The text cases include the separate ways UTF-8 can be malformed: a continuation byte with no
// start, a slash in two bytes, half a surrogate pair, a sequence cut off by the end, and F4 90 80
// 80, which would be U+110000, one past the last code point. The nul is added as its own string
// because a literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonWriterMatches,
    ::testing::Values(
        WriterCase{"Empty", {}}, WriterCase{"OneEntry", {{Plain()}}},
        WriterCase{"EmptyMembers", {{Entry{}, Entry{}}}},
        WriterCase{"Escapes", WithText("quote \" backslash \\ slash / tab \t newline \n cr \r bs \b ff \f")},
        WriterCase{"ControlCharacters", WithText(std::string("\x01\x1f\x7f nul:") + std::string(1, '\0') + "end")},
        WriterCase{"Utf8", WithText("Ärger — 勝利 🏰 ok")},
        WriterCase{"LoneContinuationByte", WithText("bad \x80 byte")},
        WriterCase{"OverlongForm", WithText("over\xC0\xAFlong")},
        WriterCase{"Surrogate", WithText("half \xED\xA0\x80 pair")},
        WriterCase{"TruncatedAtTheEnd", WithText("cut \xE2\x82")},
        WriterCase{"BeyondUnicode", WithText("\xF4\x90\x80\x80 and \xF5\x80")},
        WriterCase{"WholeAndFractionalProgress", WithProgress({0.0f, -0.0f, 1.0f, 10.0f, 0.1f, 2.5f, 1.0f / 3.0f})},
        WriterCase{"LargeAndSmallProgress",
                   WithProgress({1e20f, 123456789.0f, 1e-7f, 1e-45f, 3e38f, -3.75f})},
        WriterCase{"ExtremeProgress",
                   WithProgress({std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()})},
        WriterCase{"NotANumberIsNull", WithProgress({kNan, kInfinity, -kInfinity})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, ASaveOfTheSameSizeKeepsTheStringsMemory) {
    Wrapper value{{Plain(), Plain()}};
    std::string text;
    platform::WriteJsonTo(text, value);
    const char* memory = text.data();
    // Goes from 10 to 20, so the second text is exactly as long as the first and fits the memory
    // already there.
    value.items[1].objectives[1].progress = 20.0f;  // the same number of characters
    platform::WriteJsonTo(text, value);
    // An unchanged address shows that the string was refilled in place and not replaced by a new
    // one.
    EXPECT_EQ(text.data(), memory);
    EXPECT_EQ(text, platform::ToJson(value));
}

TEST(JsonWriter, WritesObjectsAndArraysByHand) {
    std::string text;
    platform::JsonWriter writer(text);
    writer.BeginObject();
    writer.Member("a", 1);
    // A key on its own has to be followed by its value, here the array begun next; Member does
    // both in one call.
    writer.Key("list");
    writer.BeginArray();
    // Empty containers at the start and the end of the list check that a comma comes after a
    // finished element but not before the first or after the last.
    writer.BeginObject();
    writer.EndObject();
    writer.Value(std::string("x"));
    writer.BeginArray();
    writer.EndArray();
    writer.EndArray();
    writer.Member("b", false);
    writer.EndObject();
    EXPECT_TRUE(writer.Ok());
    // The caller never writes a comma or colon; the writer places them from the order of the
    // calls.
    EXPECT_EQ(text, R"({"a":1,"list":[{},"x",[]],"b":false})");
}

}  // namespace
