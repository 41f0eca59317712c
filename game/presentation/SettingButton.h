#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "game/presentation/Setting.h"

namespace Vantorel::Scripts {

/// A switch of the settings panel (music, sound effects or haptics). Its value lives in the
/// stored settings under the switch's name; a press flips it.
class SettingButton : public Engine::Behaviour<SettingButton>, public Engine::PointerDownHandler {
public:
    // Authored.
    /// Which switch this is; its name is the stored key.
    Setting _setting = Setting::Music;
    /// The stored key of a switch that is none of the three (the colour-blind symbols, say);
    /// empty: the switch's name. Only the music switch (with no key of its own) drives the music.
    std::string _key;
    /// The value while nothing is stored.
    bool _defaultValue = false;
    /// Raised with the switch's value whenever it is applied (the on and off looks listen).
    Engine::Event<bool> _onChange;

    /// Whether the switch is on: the stored integer (default 1 or 0 from `_defaultValue`)
    /// equals 1. Any other stored value reads as off.
    bool IsEnabled() const;
    /// The stored key: `_key`, or the switch's name when it is empty.
    std::string_view Key() const { return _key.empty() ? SettingName(_setting) : std::string_view(_key); }
    /// Stores 1 (true) or 0 (false) at once.
    void IsEnabled(bool isEnabled);

    /// Applies a value to the look: raises `_onChange`, and for the music switch makes the
    /// music follow (`Audio::CheckMusic`). Stores nothing. Note: this hides the component's
    /// own `Component::SetEnabled`; call that one qualified to switch the component itself.
    void SetEnabled(bool isEnabled);
    /// Flips the stored value, plays the button sound (which already obeys the new value),
    /// then applies the new value.
    void OnClick();

    /// At creation the look and the music follow the stored value.
    void Awake() override;
    /// A press (pointer down, not a click) flips the switch.
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Scripts
