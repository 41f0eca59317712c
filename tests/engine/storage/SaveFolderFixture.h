#pragma once
// The set-up the save file's tests share: a save folder inside a fresh temporary folder, with the
// global settings store and analytics set aside during the test.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/Settings.h"
#include "tests/engine/storage/TempDir.h"

namespace Engine::Testing {

/// Whether a log line names path.
inline bool Mentions(const std::string& line, const std::filesystem::path& path) {
    return line.find(path.string()) != std::string::npos;
}

/// `_folder` ("saves" in a fresh temporary folder, not made yet) and its `_file` ("save.db").
/// Settings and Analytics are global; each test leaves them as it found them.
class SaveFolderFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.Valid());
        _savedStore = Settings::SetStore(nullptr);
        _savedAnalytics = Analytics::Set(nullptr);
        _folder = _dir.Path() / "saves";
        _file = _folder / "save.db";
    }
    void TearDown() override {
        Settings::SetStore(std::move(_savedStore));
        Analytics::Set(std::move(_savedAnalytics));
    }

    TempDir _dir;
    std::filesystem::path _folder;
    std::filesystem::path _file;
    std::unique_ptr<ISettingsStore> _savedStore;
    std::unique_ptr<IAnalytics> _savedAnalytics;
    /// A clock for the analytics reader.
    FakeClock _clock{*DateTime::FromParts(2024, 3, 5, 14, 15, 16)};
};

} // namespace Engine::Testing
