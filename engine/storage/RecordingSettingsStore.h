#pragma once
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/storage/ISettingsStore.h"
#include "engine/storage/MemorySettingsStore.h"

namespace Engine {

/// Stored settings in memory that also keep a line per write and per transaction boundary, in
/// order (tests): "Begin", "XP=40", "LB=\"text\"", "Commit".
class RecordingSettingsStore final : public ISettingsStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        return _values.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int32_t value) override {
        _events.push_back(fmt::format("{}={}", key, value));
        _values.SetInt(key, value);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _values.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        _events.push_back(fmt::format("{}=\"{}\"", key, value));
        _values.SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return _values.HasKey(key); }

    /// Every write and transaction boundary so far, oldest first.
    const std::vector<std::string>& Events() const { return _events; }
    /// The keys written so far, one entry per write (an unchanged value counts), oldest first.
    std::vector<std::string> WrittenKeys() const {
        std::vector<std::string> keys;
        for (const std::string& event : _events) {
            const size_t equals = event.find('=');
            if (equals != std::string::npos) keys.push_back(event.substr(0, equals));
        }
        return keys;
    }
    void Clear() { _events.clear(); }

protected:
    void BeginTransaction() override { _events.emplace_back("Begin"); }
    void CommitTransaction() override { _events.emplace_back("Commit"); }

private:
    MemorySettingsStore _values;
    std::vector<std::string> _events;
};

} // namespace Engine
