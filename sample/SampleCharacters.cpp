#include "sample/SampleCharacters.h"

#include "characters/data/QvCharacterLibrary.h"
#include "sample/SampleUi.h"

#include <array>
#include <utility>

namespace sample {

namespace {
constexpr std::array<std::pair<std::string_view, glm::u8vec4>, 3> kCharacterColours{{
    {"Rookie", {90, 200, 110, 255}},
    {"Ace", {70, 150, 250, 255}},
    {"Champion", {190, 100, 230, 255}},
}};
}  // namespace

platform::Sprite CharacterIcon(std::string_view iconName) {
    for (const auto& [name, colour] : kCharacterColours)
        if (name == iconName) return ui::Disc(colour);
    return ui::Disc({150, 150, 150, 255});
}

void UseSampleCharacterArt() {
    // The sample draws no character models; the versus screen and the home screen show icons.
    Quorvel::Characters::QvCharacterLibrary::SetAssetResolvers({[](std::string_view name) { return CharacterIcon(name); }, {}});
}

}  // namespace sample
