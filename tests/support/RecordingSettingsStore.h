#pragma once
// An in-memory stored-settings store that also writes down every write, in order, so a test
// can see which keys were written and in which order (a write of an unchanged value counts).
#include <string>
#include <vector>

#include "engine/storage/ISettingsStore.h"
#include "engine/storage/MemorySettingsStore.h"

namespace TestSupport {

class RecordingSettingsStore final : public Engine::ISettingsStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        return _values.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int32_t value) override {
        Writes.emplace_back(key);
        _values.SetInt(key, value);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _values.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Writes.emplace_back(key);
        _values.SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return _values.HasKey(key); }

    /// The keys written, one entry per write, oldest first.
    std::vector<std::string> Writes;

private:
    Engine::MemorySettingsStore _values;
};

} // namespace TestSupport
