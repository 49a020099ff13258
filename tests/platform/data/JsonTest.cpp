/*
 * Checks that records turn into JSON text and back, and that bad text gives an error result and
 * not an exception. Small record types cover the three ways a type can take part: a macro inside
 * it, a macro beside it, or its own static reader. Tables of cases feed parameterised tests, one
 * for faulty input and one for floats that must survive a round trip exactly. Shared expectations
 * are the member order, the defaults for missing members and the path named in an error.
 */
#include "platform/data/Json.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace records {

enum class Kind : int { Agent = 0, Dino = 1 };

struct Tile {
    int tileId = 0;
    bool isEmpty = true;
    Kind towerType = Kind::Agent;
    int towerId = 0;
    // Used inside the type; the order of this list is the order of the members in the text.
    TARNHOLD_JSON_RECORD(Tile, tileId, isEmpty, towerType, towerId)
};

// Declared in an order that is not alphabetical, to see that it is kept.
struct Quest {
    std::string title = "untitled";
    float progress = 0.0f;
    std::vector<Tile> tiles;
    std::vector<float> weights;
    // A one-byte member, so 255 still fits while 256 must be reported as out of range.
    std::uint8_t tier = 1;
};
TARNHOLD_JSON_RECORD_NON_INTRUSIVE(Quest, title, progress, tiles, weights, tier)

struct Checked {
    int value = 0;
    // Used in place of a member list. It may throw, for a missing key as well as for its own
    // check, because the caller turns exceptions into error results.
    static Checked FromJson(const platform::JsonValue& json) {
        Checked out;
        out.value = json.at("value").get<int>();
        if (out.value < 0) throw std::invalid_argument("value must not be negative");
        return out;
    }
};

}  // namespace records

namespace {

using platform::FromJson;
using platform::JsonFormat;
using platform::ToJson;
using records::Kind;
using records::Quest;
using records::Tile;

TEST(Json, WritesMembersInDeclarationOrderCompactAndIndented) {
    Tile tile{2, false, Kind::Dino, 1};
    // The enumeration is written as its number, so Dino appears as 1.
    EXPECT_EQ(ToJson(tile), R"({"tileId":2,"isEmpty":false,"towerType":1,"towerId":1})");

    std::vector<Tile> tiles{tile};
    EXPECT_EQ(ToJson(tiles), R"([{"tileId":2,"isEmpty":false,"towerType":1,"towerId":1}])");

    // 0.1f must come out as the shortest text that names this float, not as the longer digits it
    // has when widened to double.
    Quest quest{"Merge", 0.1f, {}, {0.5f, 0.3f}, 2};
    EXPECT_EQ(ToJson(quest), R"({"title":"Merge","progress":0.1,"tiles":[],"weights":[0.5,0.3],"tier":2})");
    EXPECT_EQ(ToJson(quest, JsonFormat::Indented),
              "{\n"
              "    \"title\": \"Merge\",\n"
              "    \"progress\": 0.1,\n"
              "    \"tiles\": [],\n"
              "    \"weights\": [\n"
              "        0.5,\n"
              "        0.3\n"
              "    ],\n"
              "    \"tier\": 2\n"
              "}");
}

TEST(Json, RoundTripsNestedRecordsAndKeepsDefaultsForAbsentMembers) {
    // The title holds escaped quotes and letters outside ASCII, which both directions must carry
    // unchanged.
    Quest quest{"Win \"5\" ünïcode", 0.75f, {{1, true, Kind::Agent, 1}, {2, false, Kind::Dino, 3}}, {1.0f}, 9};
    auto back = FromJson<Quest>(ToJson(quest));
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back->title, quest.title);
    EXPECT_EQ(back->progress, 0.75f);
    ASSERT_EQ(back->tiles.size(), 2u);
    EXPECT_EQ(back->tiles[1].towerType, Kind::Dino);
    EXPECT_EQ(back->tiles[1].towerId, 3);
    EXPECT_EQ(back->tier, 9);

    // Any member order, unknown members, null and absent members.
    auto partial = FromJson<Quest>(R"({"tier":4,"extra":[1,2],"title":null,"tiles":[{"towerId":5}]})");
    ASSERT_TRUE(partial) << partial.Error();
    // A null member is treated like an absent one and leaves the default in place.
    EXPECT_EQ(partial->title, "untitled");
    EXPECT_EQ(partial->tier, 4);
    ASSERT_EQ(partial->tiles.size(), 1u);
    // The only member given is towerId, so the other members of the element keep the defaults of
    // Tile.
    EXPECT_EQ(partial->tiles[0].tileId, 0);
    EXPECT_TRUE(partial->tiles[0].isEmpty);
    EXPECT_EQ(partial->tiles[0].towerId, 5);

    // A number written with a fraction part is accepted for an integer as long as it is whole; 1.5
    // is refused in the cases below.
    auto whole = FromJson<Tile>(R"({"tileId":3.0})");
    ASSERT_TRUE(whole) << whole.Error();
    EXPECT_EQ(whole->tileId, 3);
}

struct BadText {
    const char* name;
    const char* text;
    const char* error;  // part of the message
};

class JsonBadText : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonBadText, GivesAnErrorInsteadOfThrowing) {
    // The whole path runs here, parsing as well as conversion, so both kinds of failure must end
    // up in the same result type.
    platform::JsonResult<Quest> result = FromJson<Quest>(GetParam().text);
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find(GetParam().error), std::string::npos) << result.Error();
}

// Each case names a part that the message must contain. Conversion errors give the path to the
// member, counted from zero: a wrong isEmpty in the second tile is reported as 'tiles[1].isEmpty'.
// Numbers are checked against the member's own type, so 3000000000 is fine as JSON but exceeds the
// 2147483647 of an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonBadText,
    ::testing::Values(
        BadText{"Empty", "", "parse error"},
        BadText{"Truncated", R"({"title":"a",)", "parse error"},
        BadText{"TrailingGarbage", R"({"title":"a"} x)", "parse error"},
        BadText{"BadEscape", R"({"title":"\q"})", "parse error"},
        BadText{"Comment", "{/* no */}", "parse error"},
        BadText{"NotAnObject", "[1,2,3]", "expected an object, got an array"},
        BadText{"WrongType", R"({"title":5})", "field 'title'"},
        BadText{"NestedWrongType", R"({"tiles":[{"tileId":1},{"isEmpty":1}]})", "field 'tiles[1].isEmpty'"},
        BadText{"ArrayExpected", R"({"tiles":{"tileId":1}})", "field 'tiles': expected an array"},
        BadText{"Fraction", R"({"tiles":[{"towerId":1.5}]})", "field 'tiles[0].towerId': expected an integer"},
        BadText{"IntOverflow", R"({"tiles":[{"towerId":3000000000}]})", "out of range"},
        BadText{"HugeToInt", R"({"tiles":[{"towerId":1e300}]})", "expected an integer"},
        BadText{"NarrowOverflow", R"({"tier":256})", "field 'tier': 256 is out of range"},
        BadText{"FloatOverflow", R"({"progress":1e300})", "field 'progress'"},
        // Halfway between the largest float and 2^128 a float reader rounds to infinity.
        BadText{"FloatHalfwayPastTheLargest", R"({"progress":340282356779733661637539395458142568448})",
                "is out of range"},
        BadText{"FloatJustPastHalfway", R"({"progress":-3.4028236e+38})", "is out of range"},
        BadText{"FloatElement", R"({"weights":[1,"x"]})", "field 'weights[1]'"},
        BadText{"TooDeep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                           "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                           "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
                "deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the writer puts down reads back as the very same float, the extremes too: the shortest text
// of the largest float, 3.4028235e+38, lies a little above it and rounds back down to it.
struct FloatCase {
    const char* name;
    float value;
    const char* text;  // what is stored, which must not change
};

// googletest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }

class JsonFloatRoundTrip : public ::testing::TestWithParam<FloatCase> {};

TEST_P(JsonFloatRoundTrip, ReadsBackTheFloatItWrote) {
    const FloatCase& c = GetParam();
    EXPECT_EQ(ToJson(c.value), c.text);
    Quest quest;
    quest.progress = c.value;
    // Puts the value into an array as well, and with both signs, so the element path and the
    // negative range are covered along with the plain member.
    quest.weights = {c.value, -c.value};
    const std::string text = ToJson(quest);
    auto back = FromJson<Quest>(text);
    ASSERT_TRUE(back) << back.Error() << " reading " << text;
    EXPECT_EQ(back->progress, c.value);
    EXPECT_EQ(back->weights, (std::vector<float>{c.value, -c.value}));
}

// Short texts suffice when no other float is nearer: the smallest denormal is about 1.4e-45, and
// 1e-45 is closer to it than to zero.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonFloatRoundTrip,
    ::testing::Values(FloatCase{"Largest", std::numeric_limits<float>::max(), "3.4028235e+38"},
                      FloatCase{"JustBelowTheLargest", 3.4028233e+38f, "3.4028233e+38"},
                      FloatCase{"SmallestNormal", std::numeric_limits<float>::min(), "1.1754944e-38"},
                      FloatCase{"SmallestDenormal", std::numeric_limits<float>::denorm_min(), "1e-45"},
                      FloatCase{"Tenth", 0.1f, "0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Json, TextBetweenTheLargestFloatAndHalfwayPastItReadsAsTheLargest) {
    // The largest float is about 3.40282347e+38 and the halfway point about 3.40282357e+38. Both
    // texts lie between the two, so they round down to the largest and must not be refused as
    // overflow.
    for (const char* text : {R"({"progress":3.4028235e+38})", R"({"progress":3.40282356e+38})"}) {
        auto back = FromJson<Quest>(text);
        ASSERT_TRUE(back) << back.Error() << " reading " << text;
        EXPECT_EQ(back->progress, std::numeric_limits<float>::max()) << text;
    }
}

TEST(Json, VeryDeepNestingIsRefusedWithoutCrashing) {
    // So many open brackets would exhaust the stack of a parser that recursed without a limit.
    // They are never closed either, so the message about depth shows that the limit was met before
    // the end of the text.
    std::string text(200000, '[');
    auto result = platform::ParseJson(text);
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("deeper than"), std::string::npos);
}

TEST(Json, StaticFromJsonIsUsedAndItsExceptionsBecomeErrors) {
    auto ok = FromJson<records::Checked>(R"({"value":4})");
    ASSERT_TRUE(ok) << ok.Error();
    EXPECT_EQ(ok->value, 4);
    auto negative = FromJson<records::Checked>(R"({"value":-1})");
    ASSERT_FALSE(negative);
    // Compared as a whole: the exception's message becomes the error text with nothing added.
    EXPECT_EQ(negative.Error(), "value must not be negative");
    // Here the missing key makes the reader throw, and this too becomes an error result.
    EXPECT_FALSE(FromJson<records::Checked>(R"({})"));
}

TEST(Json, InvalidUtf8IsWrittenReplacedWithAWarning) {
    platform::CaptureLog log;
    Quest quest;
    // The byte 0xFF never occurs in UTF-8. The space after it also ends the hex escape, which
    // would otherwise swallow the b of "byte".
    quest.title = "bad \xff byte";
    std::string text = ToJson(quest);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character.
    EXPECT_NE(text.find("bad \xEF\xBF\xBD byte"), std::string::npos) << text;
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "invalid UTF-8"));
    // Once replaced, the text is valid again and can be loaded.
    EXPECT_TRUE(FromJson<Quest>(text));
}

}  // namespace
