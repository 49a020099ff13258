/*
 * Implements independent static helpers for number text, string checks, a curve, scene objects,
 * waits and material properties. Number text passes through three stages: Shorthand scales the
 * value and picks a suffix, RoundTwoDecimalsHalfEven trims it, and ShortestGeneral writes the
 * digits. The string checks work on bytes and ignore the locale, whereas the number text follows
 * it. The wait helpers share one lookup but keep a map for each wait type, and those maps are
 * filled without locking.
 */
#include "framework/utilities/QvUtilities.h"

#include "framework/core/QvConstants.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/storage/StoredSettings.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale>
#include <unordered_map>

namespace Quorvel::Utilities {

using Ids = Core::QvConstants::MaterialConstants::ShaderIds;

// ---------------------------------------------------------------- number shorthand

namespace {

// The index is the number of divisions by 1000, so the first entry serves undivided values and the
// last one bounds the loop in Shorthand.
constexpr std::array<std::string_view, 12> kSuffixes = {"", "K", "M", "B", "T", "Q", "Qt", "S", "St", "O", "N", "D"};

// Two decimals, halves to even, the way the scaled value falls: x * 100 is rounded to an integer
// and divided back. Values too large to carry decimals are left as they are.
double RoundTwoDecimalsHalfEven(double x) {
    // NaN fails every comparison, so the negated test returns it unchanged along with infinities
    // and huge values.
    if (!(std::fabs(x) < 1e16)) return x;
    const double scaled = x * 100.0;
    double rounded = std::round(scaled);
    // std::round sends halves away from zero, so an exact half is redone by rounding half of it
    // and doubling. For x = 0.125, scaled is 12.5 and std::round gives 13, but 2 * round(6.25)
    // gives 12 and the result is 0.12.
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5) rounded = 2.0 * std::round(scaled / 2.0);
    return rounded / 100.0;
}

// The shortest text that reads back as `x`: plain digits for exponents from -5 to 14, otherwise
// d.dddE+XX, with the locale's decimal separator.
std::string ShortestGeneral(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    if (x == 0.0) return "0";  // also -0: a display never shows "-0"

    std::array<char, 64> buffer{};
    // Without a precision argument, to_chars emits the fewest digits that read back as the same
    // double, such as 1.5e+00 for 1.5.
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::scientific);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits;
    // Keeps the bare digits, so 1.5e+00 becomes "15" with exponent 0 and the layout below places
    // the separator itself.
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    // atoi accepts the plus sign that to_chars writes before a positive exponent.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const char separator = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            // Whole numbers lose their trailing zeros in the shortest form: 1000 arrives as "1"
            // with exponent 3, needs four digits and gets three zeros back.
            if (digits.size() <= integerDigits) {
                out += digits;
                out.append(integerDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, integerDigits);
                out += separator;
                out += digits.substr(integerDigits);
            }
        } else {
            out += '0';
            out += separator;
            // For 0.05 the digits are "5" and the exponent is -2, so one zero goes between the
            // separator and the 5.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
    } else {
        out += digits.front();
        if (digits.size() > 1) {
            out += separator;
            out += digits.substr(1);
        }
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        // Pads the exponent to at least two digits, so 1e-6 reads 1E-06.
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
    return out;
}

}  // namespace

std::string QvUtilities::Shorthand(double x) {
    std::size_t i = 0;
    if (x >= 1000.0) {
        // For 1234567 two divisions leave 1.234567 with i = 2, which ends as "1.23M". Once the
        // last suffix is reached the number in front simply grows, so 1e36 reads "1000D".
        do {
            ++i;
            x /= 1000.0;
        } while (x >= 1000.0 && i < kSuffixes.size() - 1);
    }
    return ShortestGeneral(RoundTwoDecimalsHalfEven(x)) + std::string(kSuffixes[i]);
}

// ---------------------------------------------------------------- text checks

namespace {

// Plain range tests keep the answer independent of the locale, and the bytes of multi-byte UTF-8
// characters never count as letters.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of the whitespace character starting at `at` (ASCII or a Unicode space in UTF-8), or 0.
std::size_t WhitespaceAt(std::string_view s, std::size_t at) {
    // char may be signed, and without the cast a byte such as 0xC2 would compare as a negative
    // number.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
    const std::size_t left = s.size() - at;
    const unsigned char c = byte(0);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && left >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;  // U+0085, U+00A0
    // The remaining candidates all take three bytes, so this keeps byte(1) and byte(2) inside the
    // string.
    if (left < 3) return 0;
    const unsigned char c1 = byte(1), c2 = byte(2);
    if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;                                   // U+1680
    if (c == 0xE2 && c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF))
        return 3;  // U+2000-200A, U+2028, U+2029, U+202F
    if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
    return 0;
}

}  // namespace

bool QvUtilities::ContainSpaces(std::string_view str) {
    // Stepping by single bytes cannot give a false match in valid UTF-8, because continuation
    // bytes (0x80 to 0xBF) equal none of the lead bytes tested.
    for (std::size_t i = 0; i < str.size(); ++i)
        if (WhitespaceAt(str, i) > 0) return true;
    return false;
}

bool QvUtilities::ContainLetters(std::string_view str) { return std::any_of(str.begin(), str.end(), IsAsciiLetter); }

bool QvUtilities::ContainOnlyLetters(std::string_view str) {
    // Removes one line feed at most: "Ann\n" passes, "Ann\n\n" fails, and a lone line feed leaves
    // nothing and fails.
    if (!str.empty() && str.back() == '\n') str.remove_suffix(1);
    return !str.empty() && std::all_of(str.begin(), str.end(), IsAsciiLetter);
}

bool QvUtilities::StartsWithLetter(std::string_view str) { return !str.empty() && IsAsciiLetter(str.front()); }

std::string QvUtilities::ExtractLetters(std::string_view input) {
    std::string letters;
    for (char c : input)
        if (IsAsciiLetter(c)) letters += c;
    return letters;
}

// ---------------------------------------------------------------- curves

std::optional<glm::vec3> QvUtilities::CalculateBezierPoint(std::span<const glm::vec3> positions, float t) {
    if (positions.size() < 4) {
        platform::Log::Error("QvUtilities.CalculateBezierPoint needs at least 4 positions, got {}", positions.size());
        return std::nullopt;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 &p0 = positions[0], &p1 = positions[1], &p2 = positions[2], &p3 = positions[3];
    // The inner handles: two thirds along the first leg, the middle of the second, and two thirds of
    // the last leg reflected beyond p2.
    std::array<glm::vec3, 5> q = {p0, p0 + (p1 - p0) * (2.0f / 3.0f), p1 + (p2 - p1) * 0.5f,
                                  p2 - (p3 - p2) * (2.0f / 3.0f), p3};
    // De Casteljau's scheme: each pass blends neighbours by t until one point is left. Working
    // upwards in place is sound because q[i + 1] still holds the previous pass's value when q[i]
    // is written. With x values 0, 3, 6, 9 the five points are 0, 2, 4.5, 4, 9, and t = 0.5 gives
    // 3.75.
    for (std::size_t count = q.size(); count > 1; --count)
        for (std::size_t i = 0; i + 1 < count; ++i) q[i] = q[i] + (q[i + 1] - q[i]) * t;
    return q[0];
}

// ---------------------------------------------------------------- scene objects

std::vector<platform::GameObject*> QvUtilities::TagFilter(std::span<platform::GameObject* const> objects,
                                                          std::string_view tag) {
    std::vector<platform::GameObject*> found;
    for (platform::GameObject* object : objects) {
        if (!object || !object->CompareTag(tag)) continue;
        // The linear search keeps first-seen order without a second container, at a cost that
        // grows with the square of the matches.
        if (std::find(found.begin(), found.end(), object) == found.end()) found.push_back(object);
    }
    return found;
}

bool QvUtilities::PointsFilter(float requiredPoints) {
    const auto points = static_cast<float>(platform::StoredSettings::GetInt(Core::QvConstants::QvData::QvPrefs::Points, 0));
    // Having exactly the required points is enough: 100 required against 100 stored gives true.
    return !(requiredPoints > points);
}

std::vector<platform::GameObject*> QvUtilities::SortByDistance(std::span<platform::GameObject*> objects,
                                                               const platform::Transform& referencePoint) {
    const glm::vec3 origin = referencePoint.GetPosition();
    // A comparison that is not a strict weak order is undefined for std::sort, so what has no
    // distance counts as infinitely far.
    const auto distance = [&origin](const platform::GameObject* object) {
        if (!object) return std::numeric_limits<float>::infinity();
        const float d = glm::distance(origin, object->GetTransform().GetPosition());
        return std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
    };
    // Distances are worked out again for each comparison, so the objects must not move while the
    // sort runs.
    Sort(objects, [&distance](const platform::GameObject* a, const platform::GameObject* b) {
        const float da = distance(a), db = distance(b);
        // Compares instead of subtracting, because infinity minus infinity is NaN and two entries
        // without a distance have to count as equal.
        return da < db ? -1 : (db < da ? 1 : 0);
    });
    return {objects.begin(), objects.end()};
}

// ---------------------------------------------------------------- waits

namespace {

// Exact durations as keys: every NaN is one key and -0 is 0, so equal durations share one wait.
std::uint32_t DurationKey(float seconds) {
    if (std::isnan(seconds)) return 0x7FC00000u;
    if (seconds == 0.0f) return 0u;
    return std::bit_cast<std::uint32_t>(seconds);
}

// The returned reference survives later insertions, since std::unordered_map does not move its
// elements when it rehashes, and nothing here erases an entry.
template <class Wait>
const Wait& CachedWait(std::unordered_map<std::uint32_t, Wait>& cache, float seconds) {
    const std::uint32_t key = DurationKey(seconds);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Wait(seconds)).first;
    return it->second;
}

}  // namespace

const platform::WaitForSeconds& QvUtilities::GetWaitForSeconds(float waitTime) {
    // Never destroyed: a routine may still hold a reference while the process ends.
    static auto* waitForSecDic = new std::unordered_map<std::uint32_t, platform::WaitForSeconds>();
    return CachedWait(*waitForSecDic, waitTime);
}

const platform::WaitForSecondsRealtime& QvUtilities::GetWaitForSecondsRealtime(float waitTime) {
    // Kept for the life of the process for the same reason as the map in GetWaitForSeconds.
    static auto* waitForSecRealtimeDic = new std::unordered_map<std::uint32_t, platform::WaitForSecondsRealtime>();
    return CachedWait(*waitForSecRealtimeDic, waitTime);
}

// ---------------------------------------------------------------- materials

platform::ImagePtr QvUtilities::GetBaseTexture(const platform::Material& mat) { return mat.GetTexture(Ids::BaseMap()); }

platform::ImagePtr QvUtilities::GetEmissionTexture(const platform::Material& mat) {
    return mat.GetTexture(Ids::EmissionMap());
}

glm::vec4 QvUtilities::GetBaseColor(const platform::Material& mat) { return mat.GetColor(Ids::BaseColor()); }

glm::vec4 QvUtilities::GetEmissionColor(const platform::Material& mat) { return mat.GetColor(Ids::EmissionColor()); }

float QvUtilities::GetEmissionIntensity(const platform::Material& mat) {
    const glm::vec4 colour = GetEmissionColor(mat);
    // Alpha is left out, and nothing is capped at 1: a colour of (0.5, 2, 1) gives 2.
    return std::max({colour.r, colour.g, colour.b});
}

// Looks at the material's keyword, whereas the overload below reads the float that EnableEmission
// and DisableEmission write into a block.
bool QvUtilities::IsEmissionEnabled(const platform::Material& mat) {
    return mat.IsKeywordEnabled(Core::QvConstants::MaterialConstants::Keywords::Emission);
}

bool QvUtilities::IsEmissionEnabled(const platform::MaterialPropertyBlock& matPropBlock) {
    return matPropBlock.GetFloat(Ids::EmissionEnabled()) != 0.0f;
}

void QvUtilities::SetBaseTexture(platform::MaterialPropertyBlock& matPropBlock, platform::ImagePtr tex) {
    matPropBlock.SetTexture(Ids::BaseMap(), std::move(tex));
}

void QvUtilities::SetEmissionTexture(platform::MaterialPropertyBlock& matPropBlock, platform::ImagePtr tex) {
    matPropBlock.SetTexture(Ids::EmissionMap(), std::move(tex));
}

void QvUtilities::SetBaseColor(platform::MaterialPropertyBlock& matPropBlock, const glm::vec4& clr) {
    matPropBlock.SetColor(Ids::BaseColor(), clr);
}

// Sets the colour alone; the block's emission switch is a separate float and stays as it was.
void QvUtilities::SetEmissionColor(platform::MaterialPropertyBlock& matPropBlock, const glm::vec4& clr) {
    matPropBlock.SetColor(Ids::EmissionColor(), clr);
}

// Any value other than 0 would read back as enabled; the material's own keyword is not touched.
void QvUtilities::EnableEmission(platform::MaterialPropertyBlock& matPropBlock) {
    matPropBlock.SetFloat(Ids::EmissionEnabled(), 1.0f);
}

void QvUtilities::DisableEmission(platform::MaterialPropertyBlock& matPropBlock) {
    matPropBlock.SetFloat(Ids::EmissionEnabled(), 0.0f);
}

}  // namespace Quorvel::Utilities
