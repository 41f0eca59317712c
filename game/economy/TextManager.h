#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/economy/TextAnimator.h"
#include "game/economy/TextType.h"

namespace Master {

/// Shows floating texts on the UI canvas at the spot of a world position (gains, praise). One
/// per scene, reached through `Instance`; the static operations do nothing while there is none.
/// The texts are children of the manager's node and run as its sequences, so they end with it.
class TextManager : public Engine::Behaviour<TextManager> {
public:
    /// The scene's text manager, set at creation and cleared when it is destroyed.
    static inline TextManager* Instance = nullptr;

    /// Authored: one record per style in use.
    std::vector<TextAnimator> _textAnimators;

    /// Shows a number at a world position: "+" (number >= 0) or "-" before it when showSign,
    /// then the digits of |floor(number)| (2.7 shows 2, -2.5 shows 3).
    static void AddText(const Engine::Vector3& position, float number, TextType type, bool showSign);
    /// Shows text at a world position in the style of type.
    static void AddText(const Engine::Vector3& position, const std::string& text, TextType type);
    /// The text `AddText` shows for a number: "+12", "-3", "4".
    static std::string NumberText(float number, bool showSign);

    /// Starts a floating text with the first record of type, at the canvas spot of position
    /// (world units). A type without a record logs an error and shows nothing.
    void CreateText(const Engine::Vector3& position, const std::string& text, TextType type);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Master
