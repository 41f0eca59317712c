#pragma once
#include <map>
#include <variant>

#include "engine/storage/ISettingsStore.h"

namespace Engine {

/// Stored settings kept in memory only: lost when the program ends. Serves tests, and the
/// game when its save folder cannot be written.
class MemorySettingsStore final : public ISettingsStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;

    /// How many keys hold a value.
    size_t Count() const { return _values.size(); }

private:
    using Value = std::variant<int32_t, std::string>;
    std::map<std::string, Value, std::less<>> _values;

    void Store(std::string_view key, Value value);
};

} // namespace Engine
