#pragma once

namespace Vantorel::Scripts {

/// When the player may be asked for a store review: at most once every ten levels. Nothing
/// on the desktop opens a review dialog; the rule and the level of the last request are kept.
class ReviewRequester {
public:
    ReviewRequester() = delete;
    /// Levels between two requests.
    static constexpr int LevelsGap = 10;

    /// The stored level at the last request ("RequestLevel", default 0).
    static int RequestLevel();
    /// Stores the level of the last request at once.
    static void RequestLevel(int level);
    /// Whether at least `LevelsGap` levels passed since the last request.
    static bool CanReview();
    /// When `CanReview`: logs "Requesting review" and records the stored level.
    static void RequestReview();
};

} // namespace Vantorel::Scripts
