#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/ISettingsStore.h"

namespace Engine {

/// The game's stored settings: the five operations forward to the current store (rules in
/// ISettingsStore). Until a store is set, an in-memory one is used, so nothing persists.
/// Main thread only.
class Settings {
public:
    /// The integer under key, or defaultValue when absent or holding a text.
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    /// Stores an integer under key, replacing what it held; committed before it returns.
    static void SetInt(std::string_view key, int32_t value);
    /// The text under key, or defaultValue when absent or holding an integer.
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    /// Stores a text under key, replacing what it held; committed before it returns.
    static void SetString(std::string_view key, std::string_view value);
    /// Whether key holds a value of either kind.
    static bool HasKey(std::string_view key);

    /// The integer under key (defaultValue when absent), brought into [min, max]. A stored
    /// value outside the range (edited or damaged: the game never writes one) logs one line,
    /// once per key and value while the store is in use, and reads as the nearest bound.
    static int32_t GetIntInRange(std::string_view key, int32_t defaultValue, int32_t min, int32_t max);

    /// A group of writes to the current store kept all or none (ISettingsStore::Transaction);
    /// the store must not be replaced while it lives.
    class Transaction : public ISettingsStore::Transaction {
    public:
        Transaction() : ISettingsStore::Transaction(Store()) {}
    };

    /// Makes store the one every call uses; null puts a fresh in-memory store in its place.
    /// Returns the previous store (tests put it back when they end).
    static std::unique_ptr<ISettingsStore> SetStore(std::unique_ptr<ISettingsStore> store);
    /// The current store.
    static ISettingsStore& Store();

    /// Opens the save file in the save folder (SaveFile::DefaultFolder: POPGRID_SAVE_DIR, else
    /// XDG_DATA_HOME/popgrid, else ~/.local/share/popgrid) and makes it the store; also points
    /// Analytics at a recorder in the same file. When the folder cannot be written, logs one
    /// line and uses an in-memory store (analytics is left as it was, unless it recorded into
    /// a save file: that is let go). The save is held for this program while it is open, and
    /// one held by another copy of the game is not touched: that too plays on in memory.
    /// Call once at start, before the first scene. Returns whether progress is saved to disk.
    static bool OpenDefault();
    /// OpenDefault with the given save folder.
    static bool OpenFolder(const std::filesystem::path& folder);
};

} // namespace Engine
