/*
 * Routes the game's settings calls to one replaceable store and decides whether that store is
 * backed by the save file or by memory only. The current store sits in a function-local static;
 * Store() fills it with a MemorySettingsStore when it is still empty, so reads and writes work
 * before anything is opened. OpenDefault picks the folder and hands it to OpenFolder, which opens
 * one SaveDatabase and shares it between the settings store and the analytics recorder.
 */
#include "engine/storage/Settings.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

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

// The out-of-range values already told of, by key, for the current store: the game reads its
// numbers every time it needs them, and one line says enough.
std::map<std::string, int32_t, std::less<>>& Reported() {
    // The std::less<> comparator lets find take a string_view, so a repeated read builds no key
    // string.
    static std::map<std::string, int32_t, std::less<>> reported;
    return reported;
}
} // namespace

int32_t Settings::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }

void Settings::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool Settings::HasKey(std::string_view key) { return Store().HasKey(key); }

int32_t Settings::GetIntInRange(std::string_view key, int32_t defaultValue, int32_t min, int32_t max) {
    const int32_t stored = GetInt(key, defaultValue);
    // std::clamp needs min <= max. A defaultValue outside the range is clamped too when the key is
    // absent.
    const int32_t value = std::clamp(stored, min, max);
    if (value == stored) return value;
    auto& reported = Reported();
    const auto it = reported.find(key);
    // The value is compared as well as the key: with 0..10, a stored 50 reads as 10 and logs once,
    // while a later 70 logs again.
    if (it != reported.end() && it->second == stored) return value;
    reported.insert_or_assign(std::string(key), stored);
    Log::Warning(fmt::format("Stored \"{}\" holds {}, outside {}..{}; reading it as {}", key, stored, min, max, value));
    return value;
}

std::unique_ptr<ISettingsStore> Settings::SetStore(std::unique_ptr<ISettingsStore> store) {
    std::unique_ptr<ISettingsStore> previous = std::move(Current());
    // These notes describe the outgoing store; kept, they would silence the first warning about
    // the same value in the new one.
    Reported().clear();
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
    // Opening again first lets go of the save this program holds, which would otherwise keep
    // its lock and refuse this program as a second copy.
    if (dynamic_cast<SqliteSettingsStore*>(Current().get()) != nullptr) SetStore(nullptr);
    // The recorder shares the database with the settings store, and the lock goes only when the
    // last share does, so both must let go before SaveFile::Open.
    if (dynamic_cast<SqliteAnalytics*>(Analytics::Get()) != nullptr) Analytics::Set(nullptr);
    std::shared_ptr<SaveDatabase> database = SaveFile::Open(folder);
    if (database == nullptr) {
        SetStore(std::make_unique<MemorySettingsStore>());
        return false;
    }
    // Copies the shared pointer here and moves it on the next line, leaving the two stores as the
    // holders that keep the file open.
    SetStore(std::make_unique<SqliteSettingsStore>(database));
    Analytics::Set(std::make_unique<SqliteAnalytics>(std::move(database)));
    return true;
}

} // namespace Engine
