/*
 * Forwards level reports to one process-wide recorder, dropping them while none is set.
 */
#include "engine/storage/Analytics.h"

namespace Engine {

namespace {
std::unique_ptr<IAnalytics>& Current() {
    // Built on first use, so it exists however early Set is called.
    static std::unique_ptr<IAnalytics> recorder;
    return recorder;
}
} // namespace

std::unique_ptr<IAnalytics> Analytics::Set(std::unique_ptr<IAnalytics> recorder) {
    // Moved out first, so the assignment below doesn't destroy the recorder the caller gets back.
    std::unique_ptr<IAnalytics> previous = std::move(Current());
    Current() = std::move(recorder);
    return previous;
}

IAnalytics* Analytics::Get() { return Current().get(); }

void Analytics::LevelStart(std::string_view levelText) {
    if (IAnalytics* recorder = Get()) recorder->LevelStart(levelText);
}

void Analytics::LevelFinish(bool completed, double score, std::string_view levelText) {
    if (IAnalytics* recorder = Get()) recorder->LevelFinish(completed, score, levelText);
}

} // namespace Engine
