#pragma once
// The tracker an objective creates when it starts tracking: a tracker type with the values set on
// it, the way a template carries a configured component.
//
//   objective.progressTracker = QvTrackerTemplate::Of<tarnhold::TowerMergeTracker>({.numberOfMergesForObjectiveCompletion = 3});
//   QvObjectiveProgressTracker* live = objective.progressTracker.Instantiate(manager.GetTransform());
//
// A tracker type T exposes its editor values as a public base `T::Settings` (a plain record); the
// template holds one such record and copies it onto each new tracker. Definition files name the
// type and its values: {"type": "TowerMergeTracker", "numberOfMergesForObjectiveCompletion": 3}.

#include "platform/core/GameObject.h"
#include "platform/data/Json.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quorvel::Systems::Quest {

class QvObjectiveProgressTracker;

class QvTrackerPrototype {
public:
    virtual ~QvTrackerPrototype() = default;
    virtual std::string_view TypeName() const = 0;
    /// Adds the configured tracker to `object` (before it is told its objective).
    virtual QvObjectiveProgressTracker& AddTo(platform::GameObject& object) const = 0;
    /// The type and the values, as a definition file writes them.
    virtual platform::JsonValue ToJsonValue() const = 0;
};

template <class Tracker>
class QvTrackerPrototypeOf final : public QvTrackerPrototype {
public:
    using Settings = typename Tracker::Settings;
    explicit QvTrackerPrototypeOf(Settings settings) : m_settings(std::move(settings)) {}
    std::string_view TypeName() const override { return Tracker::kTypeName; }
    QvObjectiveProgressTracker& AddTo(platform::GameObject& object) const override {
        Tracker& tracker = object.AddComponent<Tracker>();
        static_cast<Settings&>(tracker) = m_settings;
        return tracker;
    }
    platform::JsonValue ToJsonValue() const override {
        platform::JsonValue json = platform::ToJsonValue(m_settings);
        json["type"] = std::string(Tracker::kTypeName);
        return json;
    }
    const Settings& GetSettings() const { return m_settings; }

private:
    Settings m_settings;
};

class QvTrackerTemplate {
public:
    std::shared_ptr<const QvTrackerPrototype> prototype;

    template <class Tracker>
    static QvTrackerTemplate Of(typename Tracker::Settings settings = {}) {
        return QvTrackerTemplate{std::make_shared<QvTrackerPrototypeOf<Tracker>>(std::move(settings))};
    }

    bool IsSet() const { return prototype != nullptr; }
    /// A new object named after the tracker type under `parent`, carrying the configured tracker;
    /// nullptr when no type is set.
    QvObjectiveProgressTracker* Instantiate(platform::Transform& parent) const;

    /// Reads {"type": ..., values...}; the type must be one of the game's trackers
    /// (meta/trackers/TrackerKinds.h) and the values must be that tracker's. Throws
    /// platform::JsonFieldError naming the member that is wrong.
    static QvTrackerTemplate FromJson(const platform::JsonValue& json);
};

}  // namespace Quorvel::Systems::Quest
