#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/flow/LevelData.h"

namespace Vantorel::LevelMap {

/// The ordered level records and the rule that maps a stored level number (0, 1, 2, ...,
/// without bound) onto them. A data asset: it outlives scene reloads, so the scene assembly
/// keeps it and hands it to the game manager.
///
/// Limits: at least one record, and 0 <= `_skipLevels` < the number of records.
class LevelList {
public:
    // Authored.
    /// When 0 or more, this record index is played whatever the stored level is (a designer's
    /// override); negative: no override.
    int _startLevel = -1;
    /// Number of leading records played only once: after the last record the list loops over
    /// the records from this index on.
    int _skipLevels = 0;
    /// The level records, in play order.
    std::vector<LevelData> _levels;
    /// Makes the layout template of a record whose `Template` is not made yet (record index ->
    /// template, null for a record without a layout). The level assembly sets it so that a
    /// scene makes only the layout it plays; empty when every record carries its template.
    std::function<std::shared_ptr<Engine::Node>(int index)> _layoutSource;

    /// The record at index (0 <= index < Count()).
    const LevelData& operator[](int index) const { return _levels[static_cast<size_t>(index)]; }
    /// The number of records.
    int Count() const { return static_cast<int>(_levels.size()); }
    /// `_startLevel` when it is 0 or more, else level.
    int OverrideLevel(int level) const { return _startLevel >= 0 ? _startLevel : level; }
    /// The record index for a level number (0 or more): level itself while it is below Count(),
    /// then s + (level - s) mod (Count() - s) with s = `_skipLevels`, so the records from s on
    /// repeat in order for ever. A negative number (a broken store) gives record 0.
    int CorrectLevel(int level) const;
    /// The record index played for a stored level number: `CorrectLevel` (`OverrideLevel`
    /// (level)). The one rule every reader of the played record uses.
    int RecordIndex(int level) const { return CorrectLevel(OverrideLevel(level)); }
    /// The record at index (0 <= index < Count()) with its layout template: the record's own, or
    /// one made by `_layoutSource` (anew at each call) when the record does not carry it.
    LevelData Record(int index) const;
};

} // namespace Vantorel::LevelMap
