#include "game/flow/LevelList.h"

namespace Vantorel::LevelMap {

int LevelList::CorrectLevel(int level) const {
    const int count = Count();
    // Level numbers count from 0; a negative one must still name a record, not index before it.
    if (level < 0) return 0;
    if (level < count) return level;
    // level >= count > _skipLevels here, so the dividend is never negative.
    return _skipLevels + (level - _skipLevels) % (count - _skipLevels);
}

LevelData LevelList::Record(int index) const {
    LevelData record = (*this)[index];
    if (!record.Template && _layoutSource) record.Template = _layoutSource(index);
    return record;
}

} // namespace Vantorel::LevelMap
