#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/progress/Division.h"

namespace Engine {
class Node;
class Text;
} // namespace Engine

namespace Vantorel::Ranks {

/// One rank display: shows the rank's name (its node's name) and a division, and holds the XP
/// each division of this rank needs. The rank animator keeps one per rank under its `_ranks`.
class RankManager : public Engine::Behaviour<RankManager> {
public:
    // Authored.
    /// XP needed to fill each division, indexed by `Division` value (entry 0 for `V`). Empty:
    /// the rank has no divisions (its bar is hidden and it ends the climb).
    std::vector<std::int32_t> _xp;
    /// Shows the rank's name.
    Engine::Text* _rankText = nullptr;
    /// Shows the division's name.
    Engine::Text* _divisionText = nullptr;
    /// Holds the division marks: one child per division, named "V", "IV", "III", "II", "I".
    Engine::Node* _divisions = nullptr;

    /// Whether this rank has a division table.
    bool HasDivisions() const { return !_xp.empty(); }
    /// The division table (`_xp`).
    const std::vector<std::int32_t>& GetDivisions() const { return _xp; }
    /// XP needed for division; an index past the table reads its last entry. 0 without a table.
    int GetDivisionXp(Division division) const;
    /// Shows this rank at division: the rank label shows the node's name, the division label
    /// the division's name, and the marks up to division (included) show, the others hide.
    void SetDivision(Division division);
    /// The rank label's text, a space, and the division label's text ("Bronze IV").
    std::string GetRank() const;

    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Ranks
