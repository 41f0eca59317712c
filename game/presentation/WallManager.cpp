#include "game/presentation/WallManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Helper {

void WallManager::Awake() { ApplyOffset(); }

void WallManager::Update() {
    // A wall standing still (paused, or no speed) is not moved: a move of nothing is still news
    // to whatever watches the scene for changes (the frame, the physics).
    const Engine::Vector3 step = _speed * _speedBoost * Engine::Time::Delta();
    if (step != Engine::Vector3::Zero()) _wall->Translate(step);
    const int count = _wall->ChildCount();
    if (count == 0) return;
    Engine::Node& last = *_wall->Child(count - 1);
    if (last.Position().y < _maxRange) ResetPart(last);
}

void WallManager::ApplyOffset() {
    for (int i = 0; i < _wall->ChildCount(); ++i) _wall->Child(i)->SetLocalPosition(_offset * static_cast<float>(i));
}

void WallManager::ResetPart(Engine::Node& part) {
    part.SetParent(_parts, true);
    Engine::Node& next = *_parts->Child(Engine::Random::Range(0, _parts->ChildCount()));
    next.SetParent(_wall, true);
    next.SetAsFirstSibling();
    // A wall of one part has no second to line up with: the part stays where it was.
    if (_wall->ChildCount() > 1) next.SetLocalPosition(_wall->Child(1)->LocalPosition() - _offset);
}

void WallManager::SetBoost(float boost) { _speedBoost = boost; }

void WallManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_parts);
    map.Remap(_wall);
}

} // namespace Helper
