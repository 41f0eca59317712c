/*
 * Fills one rank display's labels and division marks and looks up the XP a division needs. The
 * shown state lives in the labels themselves: SetDivision writes them and GetRank reads them back,
 * so GetRank reflects the last SetDivision.
 */
#include "game/progress/RankManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/presentation/Utils.h"

namespace Vantorel::Ranks {

int RankManager::GetDivisionXp(Division division) const {
    if (_xp.empty()) return 0;
    const int last = static_cast<int>(_xp.size()) - 1;
    // The index is held inside the table: with three entries, division value 4 reads entry 2 and a
    // negative value reads entry 0.
    int index = static_cast<int>(division);
    if (index > last) index = last;
    if (index < 0) index = 0;
    return _xp[static_cast<size_t>(index)];
}

void RankManager::SetDivision(Division division) {
    if (_rankText) _rankText->SetText(GetNode().Name());
    if (_divisionText) _divisionText->SetText(std::string(DivisionName(division)));
    if (!_divisions) return;
    for (Division d : Helper::Utils::GetEnums<Division>()) {
        const std::string_view name = DivisionName(d);
        // Marks are matched by name, so their order under the node is free, and a child with
        // another name is left as it is.
        for (Engine::Node* mark : _divisions->Children())
            if (mark->Name() == name) mark->SetActive(static_cast<int>(d) <= static_cast<int>(division));
    }
}

std::string RankManager::GetRank() const {
    std::string rank = _rankText ? _rankText->GetText() : std::string();
    rank += ' ';
    if (_divisionText) rank += _divisionText->GetText();
    return rank;
}

void RankManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_rankText);
    map.Remap(_divisionText);
    map.Remap(_divisions);
}

} // namespace Vantorel::Ranks
