#include "engine/storage/Settings.h"

#include "engine/core/Log.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SaveDatabase.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SqliteAnalytics.h"
#include "engine/storage/SqliteSettingsStore.h"

namespace Engine {

namespace {
std::unique_ptr<ISettingsStore>& Current() {
    static std::unique_ptr<ISettingsStore> store;
    return store;
}
} // namespace

int32_t Settings::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }

void Settings::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool Settings::HasKey(std::string_view key) { return Store().HasKey(key); }

std::unique_ptr<ISettingsStore> Settings::SetStore(std::unique_ptr<ISettingsStore> store) {
    std::unique_ptr<ISettingsStore> previous = std::move(Current());
    Current() = store != nullptr ? std::move(store) : std::make_unique<MemorySettingsStore>();
    return previous;
}

ISettingsStore& Settings::Store() {
    auto& store = Current();
    if (store == nullptr) store = std::make_unique<MemorySettingsStore>();
    return *store;
}

bool Settings::OpenDefault() {
    const auto folder = SaveFile::DefaultFolder();
    if (!folder) {
        Log::Error("Cannot save progress: no save folder (set POPGRID_SAVE_DIR or HOME); playing on without saving");
        SetStore(std::make_unique<MemorySettingsStore>());
        return false;
    }
    return OpenFolder(*folder);
}

bool Settings::OpenFolder(const std::filesystem::path& folder) {
    std::shared_ptr<SaveDatabase> database = SaveFile::Open(folder);
    if (database == nullptr) {
        SetStore(std::make_unique<MemorySettingsStore>());
        return false;
    }
    SetStore(std::make_unique<SqliteSettingsStore>(database));
    Analytics::Set(std::make_unique<SqliteAnalytics>(std::move(database)));
    return true;
}

} // namespace Engine
