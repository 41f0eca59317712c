/*
 * Keeps settings in an ordered map whose values are either an integer or a text. Both setters go
 * through Store, and the getters check the kind held before returning it.
 */
#include "engine/storage/MemorySettingsStore.h"

namespace Engine {

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    // The map's transparent comparator lets find take the view without building a string.
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // get_if yields null when the key holds a text, which then reads as absent.
    const auto* value = std::get_if<int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void MemorySettingsStore::SetInt(std::string_view key, int32_t value) { Store(key, value); }

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool MemorySettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void MemorySettingsStore::Store(std::string_view key, Value value) {
    // Look up first so rewriting an existing key does not allocate a new key string.
    if (const auto it = _values.find(key); it != _values.end()) {
        // Assigning the whole variant also switches its kind, so a text can replace an integer.
        it->second = std::move(value);
        return;
    }
    _values.emplace(std::string(key), std::move(value));
}

} // namespace Engine
