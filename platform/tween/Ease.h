#pragma once
// Easing curves for tweens: progress t in [0, 1] to eased progress.
//
// Every curve maps 0 to exactly 0 and 1 to exactly 1; the Back, Elastic and Spring curves leave
// [0, 1] on the way (that overshoot is the point of them). The default easing of every tween that
// does not choose one is Ease::OutQuad (quick start, soft landing).

namespace platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InElastic,
    OutElastic,
    /// Overshoots and wobbles around the end a few times with shrinking amplitude before settling;
    /// the "spring" of the unit pop-in.
    Spring,
};

/// The easing every tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for `t`; t is clamped to [0, 1] first, so callers need not guard the ends.
float Evaluate(Ease ease, float t);

/// "OutQuad", for log lines; "Unknown" for a value outside the enumeration.
const char* EaseName(Ease ease);

}  // namespace platform
