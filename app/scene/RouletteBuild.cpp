// The roulette on the recap after a win: a half dial of the multipliers x1 to x5, a needle
// swinging over it and a STOP control, popping in once the XP is in. Stopping it pays the extra
// coins; the recap's buttons follow (after a loss, or a win without coins, they come at once).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/scene/Breathe.h"
#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameTuning.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/PictureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/economy/RouletteManager.h"
#include "game/economy/RouletteReward.h"
#include "game/progress/RecapPanel.h"

namespace GameSceneBuild {

namespace {

using UiKit::Centered;

// The dial, canvas units: its radius, and where its hub sits on the roulette's group.
constexpr float DialRadius = 190;
constexpr float HubX = -170;
constexpr float HubY = -95;
// Seconds the chosen multiplier is shown before the recap's buttons take the roulette's place.
constexpr float ShowStopped = 0.6f;
constexpr float MostWaitForCoins = 4;
// Seconds from the XP being in to the roulette popping in: a praised promotion rises where the
// roulette will be for about a second.
constexpr float PopInDelay = 0.5f;
constexpr std::string_view DialPicture = "RouletteDial";

const std::array<Engine::Color, GameTuning::RouletteSegments> SegmentColors{
    SceneLook::Sky, SceneLook::Green, SceneLook::Gold, SceneLook::Orange, SceneLook::Red};

// The travel (0 to 1) of a needle at angle degrees, for the tuning's angles at travel 0 and 1.
float TravelAt(float degrees, Engine::Vector2 angles) { return (degrees - angles.x) / (angles.y - angles.x); }
float AngleAt(float travel, Engine::Vector2 angles) { return angles.x + (angles.y - angles.x) * travel; }

// Paints the half dial: a dark half disc and a ring of five segments, each over the travel its
// threshold closes, at 2 x 2 samples a pixel. The needle's angle is counted from straight up,
// counter-clockwise.
Engine::Picture PaintDial(int width, const std::vector<float>& thresholds, Engine::Vector2 angles) {
    const int height = width / 2;
    Engine::Picture picture{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width * height))};
    const Engine::Color back = SceneLook::PanelDark;
    const Engine::Color rim = SceneLook::Shadow;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < 4; ++s) {
                const float x =
                    (static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(s % 2)) / static_cast<float>(height) -
                    1;
                const float y = 1 - (static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(s / 2)) /
                                        static_cast<float>(height);
                const float d = std::sqrt(x * x + y * y);
                if (d > 1) continue;
                Engine::Color c = d > 0.95f ? rim : back;
                if (d > 0.42f && d <= 0.95f) {
                    const float degrees = std::atan2(-x, y) * 180 / Engine::Mathf::PI;
                    const float travel = TravelAt(degrees, angles);
                    if (travel >= 0 && travel <= 1) {
                        int segment = GameTuning::RouletteSegments - 1;
                        for (int i = 0; i < GameTuning::RouletteSegments; ++i)
                            if (travel < thresholds[static_cast<size_t>(i)]) {
                                segment = i;
                                break;
                            }
                        c = SegmentColors[static_cast<size_t>(segment)];
                        // Lighter towards the rim, with a thin dark line between segments.
                        const float shade = 0.75f + 0.25f * (d - 0.42f) / 0.53f;
                        c = {c.r * shade, c.g * shade, c.b * shade, 1};
                    }
                }
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
            auto byte = [](float v) {
                return static_cast<std::uint32_t>(std::lround(Engine::Mathf::Clamp01(v) * 255));
            };
            std::uint32_t pixel = 0;
            if (a > 0) pixel = (byte(r / a) << 24) | (byte(g / a) << 16) | (byte(b / a) << 8) | byte(a / 4);
            picture.pixels[static_cast<size_t>(py * width + px)] = pixel;
        }
    return picture;
}

// The dial is registered once per program and painted when first drawn; it is registered
// again, to be painted anew, only if the tuning it is painted for changes.
void RegisterDial(const GameTuning& tuning) {
    static std::vector<float> paintedFor;
    std::vector<float> key = tuning.RouletteThresholds;
    key.push_back(tuning.RouletteAngles.x);
    key.push_back(tuning.RouletteAngles.y);
    if (key == paintedFor && Engine::PictureLibrary::Has(DialPicture)) return;
    paintedFor = key;
    Engine::PictureLibrary::AddPainted(std::string(DialPicture),
                                       [thresholds = tuning.RouletteThresholds, angles = tuning.RouletteAngles] {
                                           return PaintDial(static_cast<int>(DialRadius * 2), thresholds, angles);
                                       });
}

// Runs the recap's last part: the recap shows its `_actionButtons` (here a marker) when the XP
// is in; after a win the roulette then pops in where the buttons will be (once any praise of the
// climb has risen away), and gives way to the buttons a moment after it was stopped and its
// extra coins are in. After a loss the buttons come at once.
class RecapButtonsGate : public Engine::Behaviour<RecapButtonsGate> {
public:
    Engine::Node* _xpDone = nullptr;
    Engine::Node* _buttons = nullptr;
    Engine::Node* _roulette = nullptr;
    Roulette::RouletteReward* _reward = nullptr;
    bool _win = false;
    bool _shown = false;
    double _xpAt = -1;
    double _stoppedAt = -1;

    void Update() override {
        if (!_xpDone || !_buttons || _buttons->ActiveSelf() || !_xpDone->ActiveSelf()) return;
        const double now = Engine::Time::Now();
        if (_xpAt < 0) _xpAt = now;
        // A win without coins has nothing to multiply: the roulette is skipped.
        const auto* data = Vantorel::Scripts::GameData::Instance;
        if (_win && data && data->GameCoins > 0 && _roulette && _reward && !_shown) {
            if (now - _xpAt < PopInDelay) return;
            _shown = true;
            _roulette->SetActive(true);
            return;
        }
        if (_shown) {
            if (!_reward->Stopped()) return;
            if (_stoppedAt < 0) _stoppedAt = now;
            // The result stays a moment, and until the extra coins are in (a flight that never
            // lands holds the buttons back no longer than a few seconds).
            const double shownFor = now - _stoppedAt;
            if (shownFor < ShowStopped || (!_reward->Landed() && shownFor < MostWaitForCoins)) return;
            _roulette->SetActive(false);
        }
        _buttons->SetActive(true);
    }

    void RemapReferences(const Engine::CloneMap& map) override {
        map.Remap(_xpDone);
        map.Remap(_buttons);
        map.Remap(_roulette);
        map.Remap(_reward);
    }
};

} // namespace

void BuildRoulette(SceneBuild& build, Engine::Node& card, Vantorel::Recaps::RecapPanel& recap, Engine::Node& buttons,
                   float y) {
    const GameTuning& tuning = *build.Config.Tuning;
    RegisterDial(tuning);
    const Engine::Vector2 angles = tuning.RouletteAngles;

    // Where the buttons will be: the roulette takes their place until it has been stopped.
    Engine::Node& roulette = UiKit::Group(card, "Roulette", Centered(0, y, 860, 380));
    UiKit::Picture(roulette, "Dial", Centered(HubX, HubY + DialRadius * 0.5f, DialRadius * 2, DialRadius), DialPicture);

    // The segments' names, at the middle of each along the ring.
    std::vector<Engine::Text*> names;
    float from = 0;
    for (int i = 0; i < GameTuning::RouletteSegments; ++i) {
        const float to = std::min(1.0f, tuning.RouletteThresholds[static_cast<size_t>(i)]);
        const float degrees = AngleAt((from + to) * 0.5f, angles) * Engine::Mathf::PI / 180;
        from = to;
        const float r = DialRadius * 0.7f;
        names.push_back(&UiKit::Label(roulette, "x" + std::to_string(i + 1),
                                      Centered(HubX - r * std::sin(degrees), HubY + r * std::cos(degrees), 80, 50),
                                      "x" + std::to_string(i + 1), {.Size = 32, .Outline = 3}));
    }

    // The needle turns about the hub.
    Engine::Node& needle = UiKit::Group(roulette, "Needle", Centered(HubX, HubY, 0, 0));
    Engine::Image& hand = UiKit::Panel(needle, "Hand", Centered(0, DialRadius * 0.45f, 16, DialRadius * 0.9f),
                                       Engine::Color::White(), 8, Engine::Shade::Flat);
    UiKit::AddOutline(hand.GetNode(), SceneLook::Shadow, 3);
    Engine::Image& hub = UiKit::Disc(roulette, "Hub", Centered(HubX, HubY, 54, 54), SceneLook::Gold);
    UiKit::AddOutline(hub.GetNode(), SceneLook::Shadow, 3);
    Engine::Text& shown = UiKit::Label(roulette, "Multiplier", Centered(HubX, HubY - 52, 200, 70), "x2",
                                       {.Size = 58, .Color = SceneLook::Gold, .Outline = 5});

    // STOP beside the dial, in the thumb's reach.
    UiKit::Label(roulette, "Caption", Centered(230, 40, 320, 60), "COINS BONUS",
                 {.Size = 34, .Color = SceneLook::SoftInk, .Outline = 0});
    UiKit::ButtonParts stop =
        UiKit::MakeButton(roulette, "Stop", Centered(230, -60, 320, 140), SceneLook::Red, "STOP", 64, 56);
    stop.Face->GetNode().AddComponent<Breathe>();

    const std::vector<float> swing = tuning.RouletteSwing;
    auto* manager = roulette.AddComponentWith<Roulette::RouletteManager>([&](Roulette::RouletteManager& r) {
        r._cursor = &needle;
        r._cursorSpeed = tuning.RouletteSpeed;
        r._cursorCurve = Engine::AnimationCurve{{0, swing[0], 0, 0}, {0.5f, swing[1], 0, 0}, {1, swing[2], 0, 0}};
        r._cursorRotation = angles;
        r._multiplierValues = tuning.RouletteThresholds;
        r._multiplierText = &shown;
    });
    auto* reward = roulette.AddComponentWith<Roulette::RouletteReward>([&](Roulette::RouletteReward& r) {
        r._roulette = manager;
        r._from = &shown.GetNode();
    });
    stop.Button->OnClick().AddListener(reward, &Roulette::RouletteReward::Stop);
    // The chosen multiplier glows; the others dim; STOP has done its work.
    Engine::Button* stopButton = stop.Button;
    reward->_onStop.AddListener(reward, [names, stopButton](Roulette::RouletteReward*, int multiplier) {
        stopButton->SetInteractable(false);
        for (size_t i = 0; i < names.size(); ++i) {
            const bool chosen = static_cast<int>(i) + 1 == multiplier;
            names[i]->SetColor(chosen ? SceneLook::Gold : Engine::Color{1, 1, 1, 0.45f});
            const float s = chosen ? 1.4f : 1.0f;
            names[i]->GetNode().SetLocalScale({s, s, 1});
        }
    });

    // The recap shows this marker when the XP is in; the gate brings the roulette, then the buttons.
    roulette.SetActive(false);
    Engine::Node& xpDone = UiKit::Group(card, "XpDone", Centered(0, 0, 0, 0));
    xpDone.SetActive(false);
    recap._actionButtons = &xpDone;
    auto* gate = card.AddComponentWith<RecapButtonsGate>([&](RecapButtonsGate& g) {
        g._xpDone = &xpDone;
        g._buttons = &buttons;
        g._roulette = &roulette;
        g._reward = reward;
    });
    // Only a win spins it; its extra coins fly over the recap to the coin counter.
    Engine::Node* flights = build.FlightLayer;
    Engine::Node* overlays = build.OverlayLayer;
    recap._onWin.AddListener(gate, [flights, overlays](RecapButtonsGate* g) {
        g->_win = true;
        if (flights && overlays) flights->SetSiblingIndex(overlays->SiblingIndex());
    });

    build.Parts.Roulette = manager;
    build.Parts.RouletteReward = reward;
    build.Parts.RouletteStopButton = stop.Button;
}

} // namespace GameSceneBuild
