/*
 * Table-driven checks of the rules for text that reaches the leaderboard, plus checks of freshly
 * made identities. The username, score, extra and public key checks return an optional problem, so
 * an empty result means the text was accepted, and the test bodies compare that with the flag in
 * the row. The rows sit on both sides of a limit where there is one, such as 64 and 65 characters.
 * Identities are made in bulk and tested for format and repeats, and the format check is then
 * tried on fixed strings.
 */
#include "leaderboard/service/Identity.h"
#include "leaderboard/service/Validation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarnhold::leaderboard {
namespace {

// One input and whether it should pass; shared by the username, extra and public key tables.
struct TextCase {
    std::string text;
    bool accepted;
};

class UsernameCheck : public testing::TestWithParam<TextCase> {};

TEST_P(UsernameCheck, AcceptsOnlyOneToSixtyFourAsciiLettersAndDigits) {
    EXPECT_EQ(!CheckUsername(GetParam().text).has_value(), GetParam().accepted) << GetParam().text;
}

// The NUL row passes its length of 4 explicitly. Built from the bare literal, the string would end
// at the NUL and become "Mi", which is a valid name.
INSTANTIATE_TEST_SUITE_P(
    Names, UsernameCheck,
    testing::Values(TextCase{"Mia638712345678901234", true}, TextCase{"a", true}, TextCase{std::string(64, 'z'), true},
                    TextCase{std::string(65, 'z'), false}, TextCase{"", false}, TextCase{"Mia Rose", false},
                    TextCase{"Mia_1", false}, TextCase{"x'; DROP TABLE entries;--", false},
                    TextCase{"M\xc3\xa9lanie", false}, TextCase{std::string("Mi\0a", 4), false},
                    TextCase{"Mia\n", false}));

struct ScoreCase {
    std::string text;
    bool accepted;
    std::int32_t value;
};

class ScoreParse : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreParse, AcceptsWholeNumbersFromZeroToInt32Max) {
    // Starts at a value that no accepted score can have, so an accepting parse that forgets to
    // write its result is caught.
    std::int32_t value = -1;
    bool accepted = !ParseScore(GetParam().text, value).has_value();
    EXPECT_EQ(accepted, GetParam().accepted) << GetParam().text;
    // The number in a refused row is only filler, so it is compared for accepted rows alone.
    if (accepted) {
        EXPECT_EQ(value, GetParam().value);
    }
}

// 2147483647 is the largest 32-bit signed value and the next row is one above it. Leading zeros do
// not count against the range: ten digits ending in 7 still give 7.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreParse,
                         testing::Values(ScoreCase{"0", true, 0}, ScoreCase{"5", true, 5},
                                         ScoreCase{"2147483647", true, 2147483647}, ScoreCase{"0000000007", true, 7},
                                         ScoreCase{"2147483648", false, 0}, ScoreCase{"99999999999", false, 0},
                                         ScoreCase{"-1", false, 0}, ScoreCase{"+1", false, 0},
                                         ScoreCase{"1.5", false, 0}, ScoreCase{" 1", false, 0},
                                         ScoreCase{"1e3", false, 0}, ScoreCase{"", false, 0},
                                         ScoreCase{"1 OR 1=1", false, 0}));

class ExtraCheck : public testing::TestWithParam<TextCase> {};

TEST_P(ExtraCheck, AcceptsNothingOrOneJsonObjectOfAtMost256Bytes) {
    EXPECT_EQ(!CheckExtra(GetParam().text).has_value(), GetParam().accepted) << GetParam().text;
}

// The limit counts the whole text: 6 bytes before the filler and 2 after it, so 248 filler bytes
// make 256 and 249 make 257.
INSTANTIATE_TEST_SUITE_P(
    Extras, ExtraCheck,
    testing::Values(TextCase{"", true}, TextCase{R"({"Gender":"Female"})", true}, TextCase{"{}", true},
                    TextCase{R"({"a":")" + std::string(248, 'x') + "\"}", true},   // 256 bytes
                    TextCase{R"({"a":")" + std::string(249, 'x') + "\"}", false},  // 257 bytes
                    TextCase{R"(["Female"])", false}, TextCase{"\"Female\"", false}, TextCase{"42", false},
                    TextCase{R"({"Gender":"Female")", false}, TextCase{R"({"Gender":"Female"} trailing)", false},
                    TextCase{"{\"a\":\"\xff\"}", false}));

class PublicKeyCheck : public testing::TestWithParam<TextCase> {};

TEST_P(PublicKeyCheck, AcceptsOnlyLettersDigitsDashAndUnderscore) {
    EXPECT_EQ(!CheckPublicKey(GetParam().text).has_value(), GetParam().accepted) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Keys, PublicKeyCheck,
                         testing::Values(TextCase{"tarnhold-main_1", true}, TextCase{std::string(64, 'k'), true},
                                         TextCase{std::string(65, 'k'), false}, TextCase{"", false},
                                         TextCase{"a}b", false}, TextCase{"{a}", false}, TextCase{"a:b", false},
                                         TextCase{"a b", false}, TextCase{"a*", false}));

TEST(Identity, IsThirtyTwoLowerHexDigitsAndNeverRepeats) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::optional<std::string> identity = NewIdentity();
        ASSERT_TRUE(identity);
        EXPECT_TRUE(IsIdentityFormat(*identity)) << *identity;
        // insert reports false in second when the set already holds the value, which is how a
        // repeat shows up.
        EXPECT_TRUE(seen.insert(*identity).second) << "repeated " << *identity;
    }
}

TEST(Identity, FormatRefusesAnythingButThirtyTwoLowerHexDigits) {
    EXPECT_TRUE(IsIdentityFormat("0123456789abcdef0123456789abcdef"));
    // The refused strings differ from the good one in a single respect: upper case, 31 digits, 33
    // digits, or a last character just past f.
    EXPECT_FALSE(IsIdentityFormat("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(IsIdentityFormat("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(IsIdentityFormat("0123456789abcdef0123456789abcdef0"));
    EXPECT_FALSE(IsIdentityFormat("0123456789abcdef0123456789abcdeg"));
    EXPECT_FALSE(IsIdentityFormat(""));
}

}  // namespace
}  // namespace tarnhold::leaderboard
