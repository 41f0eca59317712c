/*
 * Loads the tuning file from the build's data directory and shares one read-only copy.
 */
#include "tests/support/ShippedTuning.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/scene/GameTuning.h"

namespace TestSupport {

std::shared_ptr<const GameTuning> ShippedTuning() {
    // The initialiser runs on the first call only; later calls return the same pointer.
    static const std::shared_ptr<const GameTuning> tuning = [] {
        auto result = LoadTuningFile(std::filesystem::path(POPGRID_DATA_DIR) / "tuning.txt");
        if (!result) ADD_FAILURE() << result.Error().Message();
        return std::make_shared<const GameTuning>(result ? result.Value() : GameTuning{});
    }();
    return tuning;
}

} // namespace TestSupport
