#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/flow/LevelDifficulty.h"

namespace Engine {
class Animator;
class Image;
class Node;
class Outline;
class Text;
} // namespace Engine
namespace Vantorel::LevelMap {
struct LevelColors;
}

namespace Vantorel::Scripts {

/// One item of the level strip: the level's number, its type icon with a background and an
/// outline, its difficulty mark, its popup (a gift) and the link to the next item. Its
/// animator's booleans "Selected" (the current level) and "Completed" choose its look; they
/// are applied again whenever the item is enabled, since the animator forgets them while off.
class LevelItem : public Engine::Behaviour<LevelItem> {
public:
    /// The animator ids of "Selected" and "Completed".
    static const int Selected;
    static const int Completed;

    // Authored.
    Engine::Animator* _animator = nullptr;
    Engine::Text* _levelText = nullptr;
    Engine::Image* _iconImage = nullptr;
    Engine::Image* _iconBackground = nullptr;
    Engine::Outline* _iconOutline = nullptr;
    /// One child per `LevelDifficulty` value, in value order.
    Engine::Node* _difficulty = nullptr;
    Engine::Node* _popup = nullptr;
    Engine::Image* _popupImage = nullptr;
    /// The connector to the next item.
    Engine::Node* _link = nullptr;

    void SetSelected(bool isSelected);
    void SetCompleted(bool isCompleted);
    bool IsSelected() const { return _isSelected; }
    bool IsCompleted() const { return _isCompleted; }
    /// `SetColor` (first colour, second colour).
    void SetColor(const Vantorel::LevelMap::LevelColors& colors);
    /// The icon's background takes backgroundColor, its outline outlineColor.
    void SetColor(Engine::Color backgroundColor, Engine::Color outlineColor);
    void SetText(std::string text);
    void SetIcon(std::string sprite);
    /// Shows the popup with sprite.
    void SetPopup(std::string sprite);
    void SetLinked(bool isLinked);
    /// Shows the mark of difficulty (none for `Normal`).
    void SetDifficulty(Vantorel::LevelMap::LevelDifficulty difficulty);

    void OnEnable() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    bool _isSelected = false;
    bool _isCompleted = false;
};

} // namespace Vantorel::Scripts
