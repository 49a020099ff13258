/*
 * Builds the game's character content: the model templates, the player's commander standing in a
 * scene, and the selection screen. RegisterCharacterTemplates has to run before a character or an
 * add-on element is instantiated, since the stand, the preview and the add-on tabs ask for
 * templates by name. BuildCharacterSelection lays out the panel and wires the tab buttons to their
 * pages. From then on the parts meet through the character manager: its RefreshUI event makes the
 * preview and the buy buttons read again what is loaded and what it costs.
 */
#include "content/Characters.h"

#include "content/Widgets.h"
#include "content/art/Materials.h"
#include "content/art/Outfits.h"
#include "content/art/Sprites.h"

#include "characters/appearance/QvCharacterAddonsManager.h"
#include "characters/data/QvCharacterLibrary.h"
#include "characters/manager/QvCharacterManager.h"
#include "characters/ui/QvCharacterButtons.h"
#include "characters/ui/QvCharacterSelectionPanel.h"
#include "characters/ui/QvCharacterSelectionTabs.h"
#include "characters/ui/QvSelectionElementBuilder.h"
#include "characters/ui/QvUnlockButton.h"
#include "kit/selection/QvSelectableObject.h"
#include "kit/selection/QvSelectionObjects.h"
#include "kit/ui/QvCostText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "services/PublisherSdk.h"

#include <array>
#include <optional>
#include <type_traits>

namespace tarnhold::content {
namespace {

using namespace widgets;
using namespace Quorvel::Characters;
using Kind = Quorvel::Events::QvCharacterAddonsType;
using platform::GameObject;

QvCharacterLibrary& Library() { return QvCharacterLibrary::Load(kCharactersFolder); }

/// "Addons/Ranger Hat Wizard" is the Ranger's own "Hat Wizard": the look, whoever wears it.
std::string_view LookName(std::string_view assetName) {
    // A name without these prefixes comes back unchanged. The result is a view into the caller's
    // text and must not outlive it.
    if (assetName.starts_with("Addons/")) assetName.remove_prefix(7);
    for (std::string_view owner : {"Ranger ", "Knight "})
        if (assetName.starts_with(owner)) assetName.remove_prefix(owner.size());
    return assetName;
}

glm::vec4 SkinOf(int characterId) {
    switch (characterId) {
        case 2: return {0.78f, 0.58f, 0.42f, 1.0f};
        case 3: return {0.9f, 0.72f, 0.6f, 1.0f};
        default: return {0.96f, 0.8f, 0.66f, 1.0f};
    }
}

GameObject& Piece(const std::string& name, platform::Transform& parent, platform::MeshPtr mesh) {
    auto& object = GameObject::Create(name, parent);
    platform::MeshRenderer::AddTo(object, std::move(mesh), art::PlainMaterial());
    return object;
}

/// Pairs an add-on with its item on the handler of its kind.
void AddPair(QvCharacterAddonsManager& dressing, QvCharacterAddonSo* addon, GameObject& item) {
    // Items come from Piece, which adds the renderer, so it is there to be found. Hats, glasses
    // and backpacks are paired as whole objects, the other kinds by renderer. There is no default
    // case: a new kind stays unpaired until it gets its own.
    auto* renderer = item.GetComponent<platform::MeshRenderer>();
    switch (addon->AddonType()) {
        case Kind::Torso: dressing.torsoHandler.Torso.push_back({addon, renderer}); break;
        case Kind::Legs: dressing.legsHandler.Legs.push_back({addon, renderer}); break;
        case Kind::Gloves: dressing.glovesHandler.Gloves.push_back({addon, renderer}); break;
        case Kind::Hat: dressing.hatsHandler.Hats.push_back({addon, &item}); break;
        case Kind::Glasses: dressing.glassesHandler.Glasses.push_back({addon, &item}); break;
        case Kind::BackPack: dressing.backPackHandler.BackPack.push_back({addon, &item}); break;
        case Kind::Hair: dressing.hairHandler.Hairs.push_back({addon, renderer}); break;
        case Kind::Shoes: dressing.shoesHandler.Shoes.push_back({addon, renderer}); break;
        case Kind::EyeBrows: dressing.eyeBrowsHandler.EyeBrows.push_back({addon, renderer}); break;
    }
}

/// A character's model: the head in its skin, and under one holder per kind an item for every
/// add-on it can wear; the dressing component shows the right ones.
void BuildCharacterModel(GameObject& root, int characterId) {
    QvCharacterDataSo* character = Library().FindCharacter(characterId);
    if (!character) return;
    auto& dressing = root.AddComponent<QvCharacterAddonsManager>();
    dressing.CharacterData = character;
    Piece("Head", root.GetTransform(), art::CommanderHead(SkinOf(characterId)));
    for (Kind kind : kAllAddonKinds) {
        auto& holder = GameObject::Create(AddonKindName(kind), root.GetTransform());
        dressing.Handler(kind)->AddonsHolder = holder;
        for (QvCharacterAddonSo* addon : character->GetCharacterAddons(kind)) {
            GameObject& item = Piece(AddonKindName(kind) + ":" + std::to_string(addon->Id()), holder.GetTransform(),
                                     art::OutfitPiece(LookName(addon->assetName)));
            // Every item starts hidden, so the model wears nothing until the dressing component
            // switches on the chosen ones.
            item.SetActive(false);
            AddPair(dressing, addon, item);
        }
    }
}

/// Places the active children of its object in rows, left to right, top to bottom.
class ElementRows final : public platform::Component {
public:
    // Distance from one element's corner to the next: elements of 190 units leave gaps of 10, and
    // five columns fill the list's 1000.
    glm::vec2 cell{200.0f, 200.0f};
    int columns = 5;
    // Runs each frame, so elements a tab switches on or off are laid out anew. Hidden children do
    // not count and leave no gaps: the eighth active child has index 7, column 7 % 5 = 2 and row 7
    // / 5 = 1, and goes to {400, 200}. columns must not be 0.
    void LateUpdate() override {
        int index = 0;
        for (platform::Transform* child : GetGameObject().GetTransform().Children()) {
            if (!child->GetGameObject().IsActiveSelf()) continue;
            if (auto* rect = child->GetGameObject().GetComponent<platform::RectTransform>()) {
                rect->SetAnchors(kTopLeft, kTopLeft);
                rect->SetPivot(kTopLeft);
                rect->SetAnchoredPosition({static_cast<float>(index % columns) * cell.x, static_cast<float>(index / columns) * cell.y});
            }
            ++index;
        }
    }
};

/// The shop's list elements: a face with the picture, and a gold bar under it while it is what the
/// screen shows.
QvSelectionElementLook ElementLook() {
    // Filled by position, in the order of the struct's fields. An inset of 14 leaves a picture of
    // 162 units on an element of 190.
    return {ButtonFace({60, 70, 100, 255}), 14.0f, art::RoundedRect({255, 210, 64, 255}, {200, 150, 30, 255}), {150.0f, 16.0f}};
}

/// Buy buttons of the shop: a price in points pays at once; advertisements to watch run the
/// advertisement card, its reward stated up front, one per press.
template <class Base>
class ShopBuyButton : public Base, public Quorvel::Events::IQvEventListener<Quorvel::Events::QvCharacterManagerEvent> {
public:
    platform::Ref<platform::Text> caption;

    void OnEnable() override {
        Base::OnEnable();
        this->_connections.template Listen<Quorvel::Events::QvCharacterManagerEvent>(this);
        ChooseMedium();
    }
    void OnQvEvent(Quorvel::Events::QvCharacterManagerEvent e) override {
        if (e.Event == Quorvel::Events::QvCharacterManagerEvents::RefreshUI) ChooseMedium();
    }
    void Execute() override {
        // Chosen again at the press, so the price and the count come from the target as it stands
        // now and not from the last refresh.
        ChooseMedium();
        if (this->UnlockMedium == QvUnlockMedium::Points) {
            Base::Execute();
            return;
        }
        // The callback may run after the shop is gone, so it holds a Ref and checks it instead of
        // keeping a bare pointer.
        tarnhold::PublisherSdk::Instance().ShowRewarded(
            [self = platform::Ref<ShopBuyButton>(this)](bool success) {
                // Base::Execute is named outright, because a plain Execute would land here again
                // and start another advertisement. With 3 left, a watched one brings the count to
                // 2 and the press is not passed on; it is passed on when the count reaches 0. An
                // unsuccessful showing changes nothing.
                if (ShopBuyButton* button = self.Get(); button && success) button->Base::Execute();
            },
            "one step closer to unlocking it");
    }

private:
    // The target's own price decides how it is bought: points when it has one, else
    // advertisements.
    void ChooseMedium() {
        int cost = 0, ads = 0;
        Target(cost, ads);
        // A price wins over advertisements: cost 500 with 3 advertisements is bought with points,
        // cost 0 with 3 takes advertisements, and 0 with 0 is points again at a price of 0.
        this->UnlockMedium = cost > 0 || ads <= 0 ? QvUnlockMedium::Points : QvUnlockMedium::WatchAds;
        if (this->UnlockMedium == QvUnlockMedium::Points) this->Cost = cost;
        else this->AdCount = ads;
        if (platform::Text* label = caption.Get())
            label->SetText(this->UnlockMedium == QvUnlockMedium::Points ? "BUY  " + std::to_string(cost)
                                                                        : "WATCH AD (" + std::to_string(ads) + ")");
    }
    void Target(int& cost, int& ads) const {
        QvCharacterManager& manager = QvCharacterManager::Instance();
        // The branch is settled at compile time, since CharacterToBuy exists in one base and
        // CharacterAddonToBuy in the other; an ordinary if would not compile.
        if constexpr (std::is_same_v<Base, QvCharacterBuyButton>) {
            QvCharacterDataSo* target = this->CharacterToBuy ? this->CharacterToBuy : manager.LoadedCharacterData;
            if (target) cost = target->CharacterData.Cost, ads = target->CharacterData.AdCountToUnlock;
        } else {
            QvCharacterAddonSo* target = this->CharacterAddonToBuy ? this->CharacterAddonToBuy : manager.LoadedCharacterAddon();
            if (target) cost = target->Cost(), ads = target->AdCountToUnlock();
        }
    }
};

template <class ButtonType>
ButtonType& ActionButton(const std::string& name, platform::Transform& parent, glm::vec2 position, glm::u8vec4 colour,
                         const std::string& text) {
    auto& rect = Rect(name, parent, kTopCentre, kTopCentre, position, {460.0f, 130.0f});
    auto& face = Button(rect, colour);
    auto& button = rect.GetGameObject().template AddComponent<ButtonType>();
    button.button = face;
    auto& label = ChildLabel(rect.GetTransform(), text, 52);
    // Only a type with a caption member gets the label, as ShopBuyButton does to rewrite it with
    // the price; other buttons keep the text given here.
    if constexpr (requires { button.caption; }) button.caption = label;
    return button;
}

struct TabSpec {
    const char* name;
    const char* caption;
    std::optional<Kind> kind;  // none: the character tab
};

// The order is the order on screen: the first five entries make the upper row, the last five the
// lower one. The entry without a kind also supplies the tab opened by default; without it no
// default button would be set.
constexpr std::array<TabSpec, 10> kTabs{{
    {"CharacterTab", "HERO", std::nullopt}, {"HatTab", "HAT", Kind::Hat},         {"HairTab", "HAIR", Kind::Hair},
    {"EyeBrowsTab", "BROWS", Kind::EyeBrows}, {"GlassesTab", "GLASSES", Kind::Glasses}, {"TorsoTab", "TORSO", Kind::Torso},
    {"LegsTab", "LEGS", Kind::Legs},         {"GlovesTab", "GLOVES", Kind::Gloves}, {"ShoesTab", "SHOES", Kind::Shoes},
    {"BackPackTab", "PACK", Kind::BackPack},
}};

// Each kind has its own button component type, so a new kind needs a case here as well as an entry
// in kTabs and a case in AddPair.
Quorvel::UI::QvOpenTabButton& AddTabButton(GameObject& object, std::optional<Kind> kind) {
    if (!kind) return object.AddComponent<QvOpenCharacterSelectionTabButton>();
    switch (*kind) {
        case Kind::Torso: return object.AddComponent<QvOpenTorsoSelectionTabButton>();
        case Kind::Legs: return object.AddComponent<QvOpenLegsSelectionTabButton>();
        case Kind::Gloves: return object.AddComponent<QvOpenGlovesSelectionTabButton>();
        case Kind::Hat: return object.AddComponent<QvOpenHatSelectionTabButton>();
        case Kind::Glasses: return object.AddComponent<QvOpenGlassesSelectionTabButton>();
        case Kind::BackPack: return object.AddComponent<QvOpenBackPackSelectionTabButton>();
        case Kind::Hair: return object.AddComponent<QvOpenHairSelectionTabButton>();
        case Kind::Shoes: return object.AddComponent<QvOpenShoeSelectionTabButton>();
        case Kind::EyeBrows: return object.AddComponent<QvOpenEyeBrowsSelectionTabButton>();
    }
    return object.AddComponent<QvOpenCharacterSelectionTabButton>();
}

/// Keeps the preview model standing in its place of the screen, whatever the screen's shape: its
/// feet on the bottom of `area`, its height that of the area (the interface scales with the width,
/// the camera's picture with the height, so a fixed world pose drifts on taller phones).
class PreviewPlacement final : public platform::Component {
public:
    platform::Ref<platform::RectTransform> area;
    float depth = 5.2f;         ///< metres in front of the camera
    float modelHeight = 2.4f;  ///< metres at scale 1, the tallest hat included

    void LateUpdate() override {
        const platform::RectTransform* rect = area.Get();
        const platform::Camera* camera = platform::Camera::Main();
        if (!rect || !camera) return;
        // Screen y grows downwards, so box.max.y is the bottom edge, where the feet go, and
        // box.min.y the top.
        const platform::UiRect box = rect->GetScreenRect();
        const glm::vec3 feet = camera->ScreenToWorldPoint({box.Centre().x, box.max.y, depth});
        const glm::vec3 head = camera->ScreenToWorldPoint({box.Centre().x, box.min.y, depth});
        platform::Transform& transform = GetGameObject().GetTransform();
        transform.SetPosition(feet);
        // If the area spans 1.8 metres at this depth, the scale is 1.8 / 2.4 = 0.75. Dividing by
        // modelHeight means it must not be 0, and the one factor on all axes keeps the
        // proportions.
        transform.SetLocalScale(glm::vec3(glm::length(head - feet) / modelHeight));
    }
};

/// Swaps the preview model when the screen loads another character.
class CharacterPreview final : public platform::Component,
                               public Quorvel::Events::IQvEventListener<Quorvel::Events::QvCharacterManagerEvent> {
public:
    void OnEnable() override {
        _connections.Listen<Quorvel::Events::QvCharacterManagerEvent>(this);
        Show();
    }
    void OnDisable() override { _connections.Clear(); }
    void OnQvEvent(Quorvel::Events::QvCharacterManagerEvent e) override {
        if (e.Event == Quorvel::Events::QvCharacterManagerEvents::RefreshUI) Show();
    }

private:
    void Show() {
        QvCharacterManager& manager = QvCharacterManager::Instance();
        // Before the screen has loaded anything, the player's own character stands in.
        QvCharacterDataSo* wanted = manager.LoadedCharacterData ? manager.LoadedCharacterData : manager.SelectedPlayerData;
        // RefreshUI is raised for other reasons too, such as a list element being enabled, so the
        // model is rebuilt only when the character itself differs.
        if (!wanted || wanted == _shown) return;
        if (GameObject* old = _model.Get()) platform::Destroy(*old);
        // Noted before the template is tried, so a template that cannot be made is not tried again
        // on each refresh.
        _shown = wanted;
        GameObject* model = platform::Instantiate(wanted->CharacterData.CharacterTemplate, {}, {1, 0, 0, 0}, &GetGameObject().GetTransform());
        if (!model) return;
        model->SetName("CharacterPreviewModel");
        model->GetTransform().SetLocalPosition({0, 0, 0});
        model->GetTransform().SetLocalEulerAngles({0, 0, 0});
        if (auto* dressing = model->GetComponent<QvCharacterAddonsManager>()) {
            // The preview follows what the screen shows, so it listens to the manager.
            dressing->SetEnabled(false);
            // The flag is changed while the component is off, so that it is already set when the
            // component is enabled again.
            dressing->listenCharacterManagerEvents = true;
            dressing->SetEnabled(true);
            // The refresh that led here may already have gone round the listeners, so the new
            // model is given one directly and dresses without waiting.
            dressing->OnQvEvent(Quorvel::Events::QvCharacterManagerEvent{Quorvel::Events::QvCharacterManagerEvents::RefreshUI});
        }
        _model = model;
    }

    QvCharacterDataSo* _shown = nullptr;
    platform::Ref<GameObject> _model;
    Quorvel::Core::QvSubscriptions _connections;
};

/// Puts the player's selected character, dressed as selected, on its object. It waits for its first
/// frame: by then the character manager (made during the same scene build) has read the stored choice.
class CommanderStand final : public platform::Component {
public:
    // The choice is read once: this component does not listen to the manager, so a later selection
    // does not swap the model. With nothing selected the stand stays empty.
    void Start() override {
        QvCharacterManager& manager = QvCharacterManager::Instance();
        QvCharacterDataSo* selected = manager.SelectedPlayerData;
        if (!selected) return;
        GameObject* commander =
            platform::Instantiate(selected->CharacterData.CharacterTemplate, {}, {1, 0, 0, 0}, &GetGameObject().GetTransform());
        if (!commander) return;
        commander->SetName("Commander");
        commander->GetTransform().SetLocalPosition({0, 0, 0});
        commander->GetTransform().SetLocalEulerAngles({0, 0, 0});
        commander->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
};

}  // namespace

void RegisterCharacterTemplates(platform::Engine& engine) {
    QvCharacterLibrary::SetAssetResolvers({[](std::string_view name) { return art::OutfitIcon(name); },
                                           [](std::string_view name) { return art::OutfitPiece(name); }});
    platform::TemplateRegistry& templates = engine.Templates();
    for (QvCharacterDataSo* character : Library().Characters()) {
        const int id = character->CharacterData.Id;
        // The function runs later, at each instantiation, so it keeps the id by value and
        // BuildCharacterModel looks the character up again.
        templates.Register(character->CharacterData.CharacterTemplate.name, [id](GameObject& root) { BuildCharacterModel(root, id); });
    }
    // Carries the two components QvAddonSelectionTab::FetchData looks for, the element and its
    // load button. The icon is left unset because SetData fills it in for each add-on.
    templates.Register(std::string(kAddonElementTemplate), [](GameObject& root) {
        auto& rect = root.AddComponent<platform::RectTransform>();
        rect.SetSizeDelta({190.0f, 190.0f});
        BuildSelectionElement<QvCharacterAddonSelectionTabElement, QvLoadCharacterAddonButton>(rect, {}, ElementLook());
    });
}

void BuildCommander(glm::vec3 position, float yawDegrees, float scale) {
    auto& stand = GameObject::Create("CommanderStand");
    stand.GetTransform().SetPosition(position);
    stand.GetTransform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
    stand.GetTransform().SetLocalScale(glm::vec3(scale));
    stand.AddComponent<CommanderStand>();
}

void BuildCharacterSelection(platform::Transform& canvas, float top, float bottom) {
    QvCharacterManager::Instance();  // the definitions and the stored choice, before anything asks

    auto& holder = Fill("CharacterSelection", canvas).GetGameObject();
    auto& panelRect = Rect("characterSelectionPanel", holder.GetTransform(), kTopCentre, kTopCentre, {0.0f, top},
                           {1080.0f, bottom - top});
    auto& panel = panelRect.GetGameObject().AddComponent<QvCharacterSelectionPanel>();
    // The listener sits on the parent and not on the panel, so hiding the panel does not switch it
    // off and it can still hear the call to open.
    holder.AddComponent<QvCharacterSelectionUI>().characterSelectionPanel = panel;
    platform::Transform& area = panelRect.GetTransform();

    // The model stands in front of the camera, in the space above the tabs.
    auto& previewArea = Rect("CharacterPreviewArea", area, kTopCentre, kTopCentre, {0.0f, 20.0f}, {600.0f, 440.0f});
    // A world object without a parent, unlike the rest of the screen: it is drawn by the camera,
    // and PreviewPlacement lines it up with previewArea.
    auto& preview = GameObject::Create("CharacterPreview");
    preview.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    preview.AddComponent<CharacterPreview>();
    preview.AddComponent<PreviewPlacement>().area = previewArea;

    auto& tabsRect = Fill("Tabs", area);
    auto& tabs = tabsRect.GetGameObject().AddComponent<QvCharacterSelectionTabManager>();
    tabs.defaultActiveButtonTriggerDelay = 0.1f;
    const float tabsTop = 470.0f;
    // Two rows of tabs at 120 each and a gap of 10 put the list at 470 + 240 + 10 = 720; more than
    // ten tabs would need a third row here.
    const float listTop = tabsTop + 2 * 120.0f + 10.0f;
    std::vector<platform::Ref<QvAddonSelectionTab>> addonTabs;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const TabSpec& spec = kTabs[i];
        // Entry 7, counted from 0, lands in column 2 of the second row, at {440, 590}. The fifth
        // column ends at 20 + 840 + 200 = 1060, inside the panel's 1080.
        const glm::vec2 at{20.0f + static_cast<float>(i % 5) * 210.0f, tabsTop + static_cast<float>(i / 5) * 120.0f};
        auto& buttonRect = Rect(spec.name, area, kTopLeft, kTopLeft, at, {200.0f, 110.0f});
        auto& face = Button(buttonRect, {70, 140, 240, 255});
        ChildLabel(buttonRect.GetTransform(), spec.caption, 34);
        auto& highlight = Rect("Highlight", buttonRect.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {160.0f, 14.0f});
        Image(highlight, art::RoundedRect({255, 210, 64, 255}, {200, 150, 30, 255})).SetRaycastTarget(false);
        highlight.GetGameObject().SetActive(false);
        Quorvel::UI::QvOpenTabButton& tabButton = AddTabButton(buttonRect.GetGameObject(), spec.kind);
        tabButton.button = face;
        // The button's selectable object leads to these selection objects, and they to the bar; a
        // missing link would leave the highlight dark.
        auto& objects = buttonRect.GetGameObject().AddComponent<Quorvel::Selection::QvSelectionObjects>();
        objects.selectionObjects.push_back(highlight.GetGameObject());
        auto& selectable = buttonRect.GetGameObject().AddComponent<Quorvel::Selection::QvSelectableObject>();
        selectable.selectionObjects = objects;
        tabButton.selectableObject = selectable;

        auto& pageRect = Fill(std::string(spec.name) + "Panel", area);
        auto& list = Rect("List", pageRect.GetTransform(), kTopLeft, kTopLeft, {40.0f, listTop}, {1000.0f, 400.0f});
        list.GetGameObject().AddComponent<ElementRows>();
        // The buttons start at 720 + 410 = 1130 and are 130 high, so the panel needs at least 1260
        // units between top and bottom to hold them.
        const glm::vec2 buyAt{-250.0f, listTop + 410.0f}, selectAt{250.0f, listTop + 410.0f};
        if (!spec.kind) {
            auto& page = pageRect.GetGameObject().AddComponent<QvCharacterSelectionTab>();
            page.characterBuyButton = ActionButton<ShopBuyButton<QvCharacterBuyButton>>(
                "CharacterBuyButton", pageRect.GetTransform(), buyAt, {240, 170, 40, 255}, "BUY");
            page.selectCharacterButton =
                ActionButton<QvSelectCharacterButton>("SelectCharacterButton", pageRect.GetTransform(), selectAt, {70, 190, 90, 255}, "SELECT");
            // Characters are put in the list here, at build time, whereas an add-on page fills its
            // own list when first opened. The position {0, 0} does not matter, since ElementRows
            // places the elements.
            for (QvCharacterDataSo* character : Library().Characters()) {
                auto& elementRect = Rect("Character:" + std::to_string(character->CharacterData.Id), list.GetTransform(), kTopLeft, kTopLeft,
                                         {0, 0}, {190.0f, 190.0f});
                auto& element = BuildSelectionElement<QvCharacterSelectionTabElement, QvLoadCharacterButton>(
                    elementRect, character->CharacterData.Icon, ElementLook());
                element.data = character;
                elementRect.GetGameObject().GetComponent<QvLoadCharacterButton>()->SetCharacterDataToLoad(character);
            }
            tabButton.SetTabPanelToActivate(page);
            tabs.tabPanels.push_back(page);
            tabs.defaultActiveButton = tabButton;
        } else {
            auto& page = pageRect.GetGameObject().AddComponent<QvAddonSelectionTab>();
            page.AddonType = *spec.kind;
            page.tabElementTemplate = platform::Template{std::string(kAddonElementTemplate)};
            page.content = list.GetGameObject();
            page.dataPath = std::string(kCharactersFolder);
            page.characterAddonBuyButton = ActionButton<ShopBuyButton<QvCharacterAddonBuyButton>>(
                "AddonBuyButton", pageRect.GetTransform(), buyAt, {240, 170, 40, 255}, "BUY");
            page.selectCharacterAddonButton =
                ActionButton<QvSelectCharacterAddonButton>("SelectAddonButton", pageRect.GetTransform(), selectAt, {70, 190, 90, 255}, "WEAR");
            // Besides opening the page, this link is how the tab group finds which kind the button
            // belongs to when it shows or hides it.
            tabButton.SetTabPanelToActivate(page);
            tabs.tabPanels.push_back(page);
        }
        // The pages lie on top of one another, so all start hidden until a tab button opens one.
        pageRect.GetGameObject().SetActive(false);
        tabs.tabButtons.push_back(tabButton);
    }
}

}  // namespace tarnhold::content
