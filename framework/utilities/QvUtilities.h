#pragma once
// The framework's toolbox: the short number format every coin, cost, score and rank display uses,
// cached wait objects for routines, text checks for the player's name, a curve point, filters and
// a distance sort for scene objects, and the material properties of the highlight and emission
// effects. Main thread only; the two wait caches are its only state.

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/render/Image.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {
class Material;
class MaterialPropertyBlock;
}  // namespace platform

namespace Quorvel::Utilities {

class QvUtilities {
public:
    QvUtilities() = delete;

    // --- Number shorthand ---

    /// 1500 -> "1.5K", 2147483647 -> "2.15B". The value is divided by 1000 while it is 1000 or more,
    /// at most 11 times (K M B T Q Qt S St O N D), then rounded to two decimals, halves to even,
    /// and written in its shortest form with the current locale's decimal separator. The step test
    /// comes before the rounding, so 999999 gives "1000K"; negative numbers never get a suffix.
    /// Only int, float and double are accepted.
    template <class T>
    static std::string ConvertNumberToShorthand(T number) {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>,
                      "Unsupported number type.");
        return Shorthand(static_cast<double>(number));
    }

    // --- Text checks (ASCII letters a-z, A-Z) ---

    /// Any whitespace, ASCII or the Unicode spaces (UTF-8).
    static bool ContainSpaces(std::string_view str);
    static bool ContainLetters(std::string_view str);
    /// One or more letters and nothing else; a single line feed at the very end is tolerated.
    static bool ContainOnlyLetters(std::string_view str);
    static bool StartsWithLetter(std::string_view str);
    /// The letters of `input`, in order ("R2-D2 x" -> "RDx").
    static std::string ExtractLetters(std::string_view input);

    // --- Curves ---

    /// A point on the curve through the first four positions (further ones are ignored), `t` clamped
    /// to 0..1: t = 0 gives the first position, t = 1 the fourth. Fewer than four positions are
    /// refused with an error line and give no point.
    static std::optional<glm::vec3> CalculateBezierPoint(std::span<const glm::vec3> positions, float t);

    // --- Scene objects ---

    /// The objects carrying `tag`, each once, in first-seen order. Null entries are skipped.
    static std::vector<platform::GameObject*> TagFilter(std::span<platform::GameObject* const> objects,
                                                        std::string_view tag);
    /// True unless `requiredPoints` is more than the framework's stored points ("QvPoints").
    static bool PointsFilter(float requiredPoints);
    /// Sorts `objects` in place, nearest to `referencePoint` first (not stable), and returns a copy
    /// of the result. Null entries, and objects whose distance is not a number, go last.
    static std::vector<platform::GameObject*> SortByDistance(std::span<platform::GameObject*> objects,
                                                             const platform::Transform& referencePoint);
    /// Sorts any random-access list in place by `comparison(a, b)`, which returns a negative number
    /// when a comes first, 0 when equal, a positive one when b comes first. Not stable.
    template <class List, class Comparison>
    static void Sort(List& list, Comparison comparison) {
        std::sort(std::begin(list), std::end(list),
                  [&comparison](const auto& a, const auto& b) { return comparison(a, b) < 0; });
    }

    // --- Waits ---

    /// One shared wait per exact duration (seconds), created on first use and kept for the process,
    /// so routines that wait the same time allocate nothing. Scaled and real-time waits are
    /// separate objects.
    static const platform::WaitForSeconds& GetWaitForSeconds(float waitTime);
    static const platform::WaitForSecondsRealtime& GetWaitForSecondsRealtime(float waitTime);

    // --- Materials: reads from a material, writes into a per-renderer block ---

    static platform::ImagePtr GetBaseTexture(const platform::Material& mat);
    static platform::ImagePtr GetEmissionTexture(const platform::Material& mat);
    static glm::vec4 GetBaseColor(const platform::Material& mat);
    static glm::vec4 GetEmissionColor(const platform::Material& mat);
    /// The largest of the emission colour's red, green and blue channels.
    static float GetEmissionIntensity(const platform::Material& mat);
    /// The material keyword "_EmissionEnabled" is on.
    static bool IsEmissionEnabled(const platform::Material& mat);
    /// The block's float "_EmissionEnabled" is not 0.
    static bool IsEmissionEnabled(const platform::MaterialPropertyBlock& matPropBlock);
    static void SetBaseTexture(platform::MaterialPropertyBlock& matPropBlock, platform::ImagePtr tex);
    static void SetEmissionTexture(platform::MaterialPropertyBlock& matPropBlock, platform::ImagePtr tex);
    static void SetBaseColor(platform::MaterialPropertyBlock& matPropBlock, const glm::vec4& clr);
    static void SetEmissionColor(platform::MaterialPropertyBlock& matPropBlock, const glm::vec4& clr);
    static void EnableEmission(platform::MaterialPropertyBlock& matPropBlock);
    static void DisableEmission(platform::MaterialPropertyBlock& matPropBlock);

private:
    static std::string Shorthand(double number);
};

}  // namespace Quorvel::Utilities
