/*
 * Describes one shared record that serves four kinds of message, with static calls that fill it
 * and raise it. A listener has to look at the kind first, because it decides which other fields
 * are current.
 */
#pragma once
// Commands and reports of the swipe-and-click controller.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace Quorvel::Events {

enum class QvSwipeAndClickControllerEvents : std::int32_t { EnableDisable = 0, ChangeTag = 1, Swipe = 2, Click = 3 };
enum class SwipeType : std::int32_t { SwipeUp = 0, SwipeDown = 1, SwipeRight = 2, SwipeLeft = 3 };

class QvSwipeAndClickControllerEvent {
public:
    QvSwipeAndClickControllerEvents Event{};
    // Current only when the kind is Swipe.
    Events::SwipeType SwipeType{};
    bool Enable = false;
    std::string Tag{};
    // Written by both Swipe and Click, together with WorldPosition.
    platform::Ref<platform::GameObject> SelectedObject{};
    glm::vec3 WorldPosition{0.0f};  ///< metres

    static void EnableClickToHold(bool state);
    static void ChangeTag(std::string tag);
    static void Swipe(Events::SwipeType swipeType, platform::Ref<platform::GameObject> go, const glm::vec3& worldPos);
    static void Click(platform::Ref<platform::GameObject> go, const glm::vec3& worldPos);

private:
    static QvSwipeAndClickControllerEvent _e;
};

}  // namespace Quorvel::Events
