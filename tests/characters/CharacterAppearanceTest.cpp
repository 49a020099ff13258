/*
 * Checks how a character model is dressed from the add-ons selected for its character, and how one
 * kind affects another: a hat shortens the hair, a full torso hides the legs. Each test starts the
 * manager, builds a small model of character 1 and changes add-ons through the manager or an
 * event. What the model wears is then read from its handlers. A model can also follow load events,
 * which lets a preview show an add-on that is not selected.
 */
#include "characters/appearance/QvCharacterAddonsManager.h"
#include "platform/render/Primitives.h"
#include "tests/characters/CharacterTestSupport.h"

namespace Quorvel::Tests {
namespace {

using Characters::QvCharacterAddonSo;
using Characters::QvCharacterAddonsManager;
using Events::QvCharacterAddonsType;
using Events::QvCharacterManagerEvent;

class CharacterAppearanceTest : public CharacterTest {
protected:
    CharacterAppearanceTest() {
        // Two separate meshes are enough, because the tests compare mesh pointers and never look
        // at the shapes.
        fullCut = platform::Primitives::Sphere(0.3f);
        halfCut = platform::Primitives::Sphere(0.2f);
        // Turns the mesh names in the hair file below into these meshes; a name other than "full"
        // gives the half cut.
        Characters::QvCharacterLibrary::SetAssetResolvers(
            {nullptr, [this](std::string_view name) { return name == "full" ? fullCut : halfCut; }});
        folder.Addon("Hair Short",
                     R"({"AddonType":"Hair","Id":1,"Character":1,"IsLocked":false,"IsSelected":true,"FullHairMesh":"full","HalfHairMesh":"half"})");
    }
    // The resolver captures this fixture, so it must be taken out of the library before the
    // fixture is gone.
    ~CharacterAppearanceTest() override { Characters::QvCharacterLibrary::SetAssetResolvers({}); }

    platform::GameObject& Item(platform::GameObject& parent, const char* name) {
        platform::GameObject& object = platform::GameObject::Create(name);
        object.GetTransform().SetParent(&parent.GetTransform());
        return object;
    }
    platform::Ref<platform::MeshRenderer> RendererItem(platform::GameObject& parent, const char* name) {
        return Item(parent, name).AddComponent<platform::MeshRenderer>();
    }

    /// Character 1's model: hats, hair, torsos and legs, each under its kind's holder.
    QvCharacterAddonsManager& BuildModel(bool listen) {
        platform::GameObject& root = platform::GameObject::Create("Commander");
        // The root stays inactive while the character, the flag and the lists are filled in, so
        // that activating it at the end finds a complete model to dress.
        root.SetActive(false);
        auto& dressing = root.AddComponent<QvCharacterAddonsManager>();
        dressing.CharacterData = CharacterById(1);
        // With true the model follows load events and works as a preview; with false it shows only
        // what is selected.
        dressing.listenCharacterManagerEvents = listen;
        platform::GameObject& hats = Item(root, "Hats");
        dressing.hatsHandler.AddonsHolder = &hats;
        // Id 0 is the bare head. It has an entry like the real hats, so wearing no hat is also a
        // selection.
        for (int id : {0, 1, 2})
            dressing.hatsHandler.Hats.push_back({AddonOf(QvCharacterAddonsType::Hat, id), &Item(hats, "Hat")});
        platform::GameObject& hair = Item(root, "Hair");
        dressing.hairHandler.Hairs.push_back({AddonOf(QvCharacterAddonsType::Hair, 1), RendererItem(hair, "Short")});
        platform::GameObject& torsos = Item(root, "Torsos");
        for (int id : {1, 2})
            dressing.torsoHandler.Torso.push_back(
                {AddonOf(QvCharacterAddonsType::Torso, id), RendererItem(torsos, "Torso")});
        platform::GameObject& legs = Item(root, "Legs");
        // The legs need their holder because a full torso switches the whole holder off instead of
        // single renderers.
        dressing.legsHandler.AddonsHolder = &legs;
        dressing.legsHandler.Legs.push_back(
            {AddonOf(QvCharacterAddonsType::Legs, 1), RendererItem(legs, "Trousers")});
        root.SetActive(true);
        return dressing;
    }
    platform::MeshPtr HairMesh(QvCharacterAddonsManager& dressing) {
        return dressing.hairHandler.Hairs.front().hairRenderer->GetMesh();
    }

    platform::MeshPtr fullCut;
    platform::MeshPtr halfCut;
};

TEST_F(CharacterAppearanceTest, ABareHeadKeepsTheFullHairAndAnyOtherHatTheShortCut) {
    Characters::QvCharacterManager& manager = StartManager();
    QvCharacterAddonsManager& dressing = BuildModel(false);
    EXPECT_EQ(dressing.Worn(QvCharacterAddonsType::Hat), AddonOf(QvCharacterAddonsType::Hat, 0));
    EXPECT_EQ(HairMesh(dressing), fullCut);

    // Unlocking and selecting act on the loaded character, so character 1 has to be loaded first.
    manager.LoadCharacter(CharacterById(1), false);
    // The true also selects the add-on, so this one call both unlocks hat 1 and puts it on.
    manager.UnlockCharacterAddon(AddonOf(QvCharacterAddonsType::Hat, 1), true);
    EXPECT_EQ(dressing.Worn(QvCharacterAddonsType::Hat), AddonOf(QvCharacterAddonsType::Hat, 1));
    EXPECT_EQ(dressing.Worn(QvCharacterAddonsType::Hair), AddonOf(QvCharacterAddonsType::Hair, 1));
    // The selected hair is still the same add-on; only the mesh on its renderer changed with the
    // hat.
    EXPECT_EQ(HairMesh(dressing), halfCut);

    manager.SelectCharacterAddon(AddonOf(QvCharacterAddonsType::Hat, 0));
    EXPECT_EQ(HairMesh(dressing), fullCut);
}

TEST_F(CharacterAppearanceTest, AFullTorsoHidesTheLegsAndANormalOneShowsThemAgain) {
    Characters::QvCharacterManager& manager = StartManager();
    QvCharacterAddonsManager& dressing = BuildModel(false);
    ASSERT_EQ(dressing.Worn(QvCharacterAddonsType::Legs), AddonOf(QvCharacterAddonsType::Legs, 1));
    manager.LoadCharacter(CharacterById(1), false);
    // Torso 2 is the full one: the legs' holder goes inactive and Worn answers null for legs,
    // although nobody deselected them.
    manager.UnlockCharacterAddon(AddonOf(QvCharacterAddonsType::Torso, 2), true);
    EXPECT_EQ(dressing.Worn(QvCharacterAddonsType::Torso), AddonOf(QvCharacterAddonsType::Torso, 2));
    EXPECT_FALSE(dressing.legsHandler.AddonsHolder->IsActiveSelf());
    EXPECT_EQ(dressing.Worn(QvCharacterAddonsType::Legs), nullptr);

    manager.SelectCharacterAddon(AddonOf(QvCharacterAddonsType::Torso, 1));
    EXPECT_TRUE(dressing.legsHandler.AddonsHolder->IsActiveSelf());
    // The legs come back without being selected again, so hiding them did not touch the
    // character's selection.
    EXPECT_EQ(dressing.Worn(QvCharacterAddonsType::Legs), AddonOf(QvCharacterAddonsType::Legs, 1));
}

TEST_F(CharacterAppearanceTest, APreviewShowsTheLoadedAddonUntilTheScreenLoadsAnother) {
    Characters::QvCharacterManager& manager = StartManager();
    manager.LoadCharacter(CharacterById(1), false);
    QvCharacterAddonsManager& preview = BuildModel(true);
    QvCharacterAddonsManager& commander = BuildModel(false);
    // The event reaches both models, which show the same character. Only the one built with listen
    // set may put on hat 2, and its hair shortens as it would for a selected hat.
    QvCharacterManagerEvent::LoadAddon(AddonOf(QvCharacterAddonsType::Hat, 2), true);  // locked: not selected
    EXPECT_EQ(preview.Worn(QvCharacterAddonsType::Hat), AddonOf(QvCharacterAddonsType::Hat, 2));
    EXPECT_EQ(HairMesh(preview), halfCut);
    // Hat 0 is still the selected one, so loading hat 2 must leave this model and its full hair
    // alone.
    EXPECT_EQ(commander.Worn(QvCharacterAddonsType::Hat), AddonOf(QvCharacterAddonsType::Hat, 0))
        << "the commander wears only what is selected";
    EXPECT_EQ(HairMesh(commander), fullCut);
}

}  // namespace
}  // namespace Quorvel::Tests
