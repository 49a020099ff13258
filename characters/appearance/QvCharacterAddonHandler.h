#pragma once
// What one kind of add-on looks like on a character model: pairs of an add-on definition and the
// scene item that shows it (a renderer's object, or a plain object), and the holder that groups
// them. Handlers are plain objects owned by the dressing component (QvCharacterAddonsManager).
//
// Select(a, c) shows the item of `a` and hides every other item of the kind; items whose object is
// gone are skipped. ReplaceDefinitionsWithPlayerData(c) points each pair at c's own definition of
// the same kind and Id, so a model authored against one set of definitions dresses from another.

#include "characters/data/QvCharacterDataSo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace Quorvel::Characters {

class QvCharacterAddonHandler {
public:
    virtual ~QvCharacterAddonHandler() = default;

    platform::Ref<platform::GameObject> AddonsHolder;

    virtual void Select(QvCharacterAddonSo* addonToSelect, QvCharacterDataSo* characterData) = 0;
    virtual void ReplaceDefinitionsWithPlayerData(QvCharacterDataSo* characterData) = 0;
    void EnableHolder();
    void DisableHolder();

    /// The add-on whose item is showing, or nullptr (the dressing component's question, and the
    /// automation's).
    virtual QvCharacterAddonSo* Shown() const = 0;
};

namespace detail {

inline platform::GameObject* ItemObject(const platform::Ref<platform::GameObject>& item) { return item.Get(); }
template <class R>
platform::GameObject* ItemObject(const platform::Ref<R>& item) {
    R* renderer = item.Get();
    return renderer ? &renderer->GetGameObject() : nullptr;
}

/// Shows exactly the items paired with `addon`.
template <class Pair, class Item>
void ShowPairs(const std::vector<Pair>& pairs, Item Pair::*item, const QvCharacterAddonSo* addon) {
    for (const Pair& pair : pairs)
        if (platform::GameObject* object = ItemObject(pair.*item)) object->SetActive(addon && pair.addon == addon);
}

template <class Pair>
void ReplacePairs(std::vector<Pair>& pairs, const QvCharacterDataSo* character) {
    if (!character) return;
    for (Pair& pair : pairs) {
        if (!pair.addon) continue;
        for (QvCharacterAddonSo* own : character->GetCharacterAddons(pair.addon->AddonType()))
            if (own->Id() == pair.addon->Id()) pair.addon = own;
    }
}

template <class Pair, class Item>
QvCharacterAddonSo* ShownPair(const std::vector<Pair>& pairs, Item Pair::*item) {
    for (const Pair& pair : pairs) {
        platform::GameObject* object = ItemObject(pair.*item);
        if (object && object->IsActiveInHierarchy()) return pair.addon;
    }
    return nullptr;
}

}  // namespace detail

/// One handler per kind; `Item` is the member of the kind's pair that shows the add-on.
#define TARNHOLD_ADDON_HANDLER(Handler, PairType, Array, ItemType, item)                                  \
    struct PairType {                                                                                     \
        QvCharacterAddonSo* addon = nullptr;                                                              \
        ItemType item;                                                                                    \
    };                                                                                                    \
    class Handler : public QvCharacterAddonHandler {                                                      \
    public:                                                                                               \
        std::vector<PairType> Array;                                                                      \
        void Select(QvCharacterAddonSo* addonToSelect, QvCharacterDataSo*) override {                     \
            detail::ShowPairs(Array, &PairType::item, addonToSelect);                                     \
        }                                                                                                 \
        void ReplaceDefinitionsWithPlayerData(QvCharacterDataSo* characterData) override {                \
            detail::ReplacePairs(Array, characterData);                                                   \
        }                                                                                                 \
        QvCharacterAddonSo* Shown() const override { return detail::ShownPair(Array, &PairType::item); } \
    };

TARNHOLD_ADDON_HANDLER(QvCharacterLegsHandler, QvLegsPair, Legs, platform::Ref<platform::Renderer>, legsRenderer)
TARNHOLD_ADDON_HANDLER(QvCharacterGlovesHandler, QvGlovesPair, Gloves, platform::Ref<platform::Renderer>, glovesRenderer)
TARNHOLD_ADDON_HANDLER(QvCharacterHatsHandler, QvHatPair, Hats, platform::Ref<platform::GameObject>, hatObject)
TARNHOLD_ADDON_HANDLER(QvCharacterGlassesHandler, QvGlassesPair, Glasses, platform::Ref<platform::GameObject>, glassesObj)
TARNHOLD_ADDON_HANDLER(QvCharacterBackPackHandler, QvBackPackPair, BackPack, platform::Ref<platform::GameObject>,
                       backPackObject)
TARNHOLD_ADDON_HANDLER(QvCharacterShoesHandler, QvShoesPair, Shoes, platform::Ref<platform::Renderer>, shoesRenderer)
TARNHOLD_ADDON_HANDLER(QvCharacterEyeBrowsHandler, QvEyeBrowsPair, EyeBrows, platform::Ref<platform::Renderer>,
                       eyeBrowsRenderer)

#undef TARNHOLD_ADDON_HANDLER

struct QvTorsoPair {
    QvCharacterAddonSo* addon = nullptr;
    platform::Ref<platform::Renderer> torsoRenderer;
};

/// Shows the torso, and lets a full torso hide the kinds it covers (the legs) and any other torso
/// show them again, through QvCharacterAddonsManagerEvent.
class QvCharacterTorsoHandler : public QvCharacterAddonHandler {
public:
    std::vector<QvTorsoPair> Torso;
    void Select(QvCharacterAddonSo* addonToSelect, QvCharacterDataSo* characterData) override;
    void ReplaceDefinitionsWithPlayerData(QvCharacterDataSo* characterData) override;
    QvCharacterAddonSo* Shown() const override;
};

struct QvHairPair {
    QvCharacterAddonSo* addon = nullptr;
    platform::Ref<platform::MeshRenderer> hairRenderer;
};

/// Shows the hair in its full cut, or in the short cut that fits under a hat.
class QvCharacterHairsHandler : public QvCharacterAddonHandler {
public:
    std::vector<QvHairPair> Hairs;
    bool FullHair = true;
    void Select(QvCharacterAddonSo* addonToSelect, QvCharacterDataSo* characterData) override;
    void Select(QvCharacterAddonSo* addonToSelect, QvCharacterDataSo* characterData, bool fullHair);
    void ReplaceDefinitionsWithPlayerData(QvCharacterDataSo* characterData) override;
    QvCharacterAddonSo* Shown() const override;
};

}  // namespace Quorvel::Characters
