#pragma once
// The first level's lesson, built on the kit's tutorial steps: two hints, one after the other,
// each with a TutorialNextButton (a QvTutorialButton moving the tutorial on):
//
//   1  "Tap a target to select it"
//   2  "Swipe up to throw a ball at it"
//
// The level play starts the tutorial when the level begins and holds the targets until it ends
// (QvTutorialManager::onEndTutorial), so the lesson is never a race.

#include "kit/tutorial/QvTutorialManager.h"
#include "platform/core/Transform.h"

namespace sample {

/// The tutorial's manager and hints under the interface object `canvas`; the hints start hidden.
Quorvel::Tutorial::QvTutorialManager& BuildTutorial(platform::Transform& canvas);

}  // namespace sample
