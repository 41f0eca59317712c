#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "game/economy/GiftItem.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Node;
}
namespace Vantorel::Scripts {
class AnimatedText;
}

namespace Vantorel::Gift {

/// The level gift: when the player arrives at the level after one marked with a gift, the game
/// manager calls `Gift`, which picks one of the authored kinds, fixes its amount for the level
/// and shows it. `OpenGift` (the panel's open control) plays the opening: a sound, after
/// `_openDelay` the amount counts up and flies to its counter as loot, after `_collectDelay`
/// the panel closes. Nothing is stored: a gift shown and not opened is lost with the scene.
class GiftController : public Engine::Behaviour<GiftController> {
public:
    /// The scene's gift controller, set at creation and cleared when it is destroyed; the game
    /// manager looks for it while it loads the level.
    static inline GiftController* Instance = nullptr;

    // Authored.
    /// The gift kinds to choose from (not empty when `Gift` is called).
    std::vector<GiftItem> _gifts;
    /// Counter label showing the amount once collected.
    Scripts::AnimatedText* _giftText = nullptr;
    /// The gift panel: its child i is the icon of `GiftType` i; the reward flies from it.
    Engine::Node* _giftPanel = nullptr;
    /// Seconds of game time from opening to collecting, and from collecting to closing.
    float _openDelay = 0;
    float _collectDelay = 0;
    /// Played when the gift is shown, opened and collected.
    Master::SimpleSound _giftSound;
    Master::SimpleSound _openSound;
    Master::SimpleSound _collectSound;
    /// Raised when the gift is shown, opened, collected and closed; the scene shows and hides
    /// the panel and its controls on them.
    Engine::Event<> _onGiftShown;
    Engine::Event<> _onGiftOpen;
    Engine::Event<> _onGiftCollect;
    Engine::Event<> _onGiftClose;

    // Set by `LoadGift`.
    /// The gift being shown.
    GiftItem _gift;
    /// Its amount, fixed when it is shown.
    int _value = 0;

    /// Picks a kind at random, `LoadGift` (it, level), then raises `_onGiftShown`. Called by the
    /// game manager with the stored level. With no kinds it logs an error and shows nothing.
    void Gift(int level);
    /// Fixes gift's amount for level, plays the gift sound and shows the icon of its kind. The
    /// amount is not shown yet.
    void LoadGift(const GiftItem& gift, int level);
    /// Raises `_onGiftOpen` and starts the opening sequence. Bound to the panel's open control;
    /// every call starts one sequence, which collects the shown gift once.
    void OpenGift();
    /// The opening: open sound, wait `_openDelay`, collect sound and `CollectGift`, wait
    /// `_collectDelay`, raise `_onGiftClose`.
    Engine::Sequence OpenSequence();
    /// Shows value on `_giftText`, then sends it as loot of the type's currency from the panel
    /// and raises `_onGiftCollect`. A type other than `Coins` and `Diamonds` throws
    /// std::out_of_range naming "type" after the label was set; nothing is sent.
    void CollectGift(GiftType type, int value);
    /// Raises `_onGiftClose` without collecting. Bound to the panel's close control.
    void CloseGift();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Gift
