// The gift panel over the start screen: a wrapped box that shakes until it is opened, the icon
// of its kind, the amount counting up, and the open and close controls.
#include <cmath>
#include <string>

#include "app/scene/Breathe.h"
#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameSounds.h"
#include "app/scene/GameTuning.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/AnimatedText.h"
#include "game/economy/GiftController.h"

namespace GameSceneBuild {

namespace {

using UiKit::Centered;

inline const Engine::Color BoxRed = Engine::Color::Hex(0xE8445A);
inline const Engine::Color LidRed = Engine::Color::Hex(0xC92F4A);

// The box's motion: a little shake every second or so while it waits to be opened; once
// opened the lid flies up and away and the icon of the reward swells.
class GiftBoxMotion : public Engine::Behaviour<GiftBoxMotion> {
public:
    Engine::Node* _box = nullptr;
    Engine::Node* _lid = nullptr;
    Engine::Node* _icons = nullptr;
    bool _opened = false;
    float _time = 0;

    void Open() {
        _opened = true;
        _time = 0;
        if (_box) _box->SetLocalEulerAngles({0, 0, 0});
    }

    void Update() override {
        _time += Engine::Time::Delta();
        if (!_opened) {
            // Shakes for 0.5 s of every 1.4 s, fading in and out.
            const float phase = std::fmod(_time, 1.4f);
            float angle = 0;
            if (phase < 0.5f)
                angle = 6 * std::sin(phase / 0.5f * Engine::Mathf::PI) * std::sin(phase * 2 * Engine::Mathf::PI * 7);
            if (_box) _box->SetLocalEulerAngles({0, 0, angle});
            return;
        }
        const float t = Engine::Mathf::Clamp01(_time / 0.35f);
        const float ease = 1 - (1 - t) * (1 - t);
        // The lid pops up, tips over and shrinks away inside the card.
        if (_lid && _lid->ActiveSelf()) {
            _lid->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({50 * ease, 95 + 90 * ease});
            _lid->SetLocalEulerAngles({0, 0, -30 * ease});
            const float s = 1 - 0.8f * ease;
            _lid->SetLocalScale({s, s, 1});
            if (t >= 1) _lid->SetActive(false);
        }
        if (_icons) {
            const float s = 1 + 0.35f * ease;
            _icons->SetLocalScale({s, s, 1});
        }
    }

    void RemapReferences(const Engine::CloneMap& map) override {
        map.Remap(_box);
        map.Remap(_lid);
        map.Remap(_icons);
    }
};

// The icon of one gift kind on the front of the box: the currency on a white disc.
void KindIcon(Engine::Node& icons, const char* name, std::string_view picture) {
    Engine::Node& icon = UiKit::Group(icons, name, UiKit::Fill());
    Engine::Image& back = UiKit::Disc(icon, "Back", Centered(0, 0, 150, 150), Engine::Color::White());
    UiKit::AddOutline(back.GetNode(), SceneLook::Shadow, 5);
    UiKit::Picture(icon, "Picture", Centered(0, 0, 110, 110), picture);
    icon.SetActive(false);
}

} // namespace

void BuildGift(SceneBuild& build) {
    const GameSounds& sounds = GameSounds::Get();
    const GameTuning& tuning = *build.Config.Tuning;
    // Over the start screen. The controller's node stays active, so the controller is up when
    // the game manager looks for it; the panel under it shows only with a gift.
    Engine::Node& gift = UiKit::Group(*build.OverlayLayer, "Gift", UiKit::Fill());
    Engine::Node& holder = UiKit::Group(gift, "GiftPanel", UiKit::Fill());
    Engine::Image& dim = UiKit::Panel(holder, "Dim", UiKit::Fill(), SceneLook::Dim, 0, Engine::Shade::Flat);
    dim.SetRaycastTarget(true);

    Engine::Image& card =
        UiKit::Panel(holder, "Card", Centered(0, -20, 800, 1060), SceneLook::Panel, 60, Engine::Shade::Flat);
    UiKit::AddOutline(card.GetNode(), SceneLook::PanelEdge, 5);
    Engine::Node& c = card.GetNode();
    UiKit::Label(c, "Title", Centered(0, 420, 740, 110), "A GIFT FOR YOU!",
                 {.Size = 72, .Color = SceneLook::Gold, .Outline = 6});

    // The box: a body with a ribbon down its middle, a wider lid with its own ribbon and a bow.
    Engine::Node& box = UiKit::Group(c, "Box", Centered(0, 90, 420, 420));
    Engine::Image& body = UiKit::Panel(box, "Body", Centered(0, -60, 340, 280), BoxRed, 26);
    UiKit::AddOutline(body.GetNode(), SceneLook::Shadow, 5);
    UiKit::Panel(box, "Ribbon", Centered(0, -60, 70, 280), SceneLook::Gold, 6);
    Engine::Image& lid = UiKit::Panel(box, "Lid", Centered(0, 95, 390, 90), LidRed, 22);
    UiKit::AddOutline(lid.GetNode(), SceneLook::Shadow, 5);
    Engine::Node& l = lid.GetNode();
    UiKit::Panel(l, "Ribbon", Centered(0, 0, 74, 90), SceneLook::Gold, 6);
    Engine::Image& bowLeft = UiKit::Disc(l, "BowLeft", Centered(-52, 68, 100, 64), SceneLook::Gold);
    bowLeft.GetNode().SetLocalEulerAngles({0, 0, 25});
    Engine::Image& bowRight = UiKit::Disc(l, "BowRight", Centered(52, 68, 100, 64), SceneLook::Gold);
    bowRight.GetNode().SetLocalEulerAngles({0, 0, -25});
    UiKit::Disc(l, "Knot", Centered(0, 58, 52, 52), SceneLook::Orange);
    // The icons: child i shows the kind of `GiftType` i; the reward flies from here.
    Engine::Node& icons = UiKit::Group(box, "Icons", Centered(0, -70, 150, 150));
    KindIcon(icons, "Coins", SceneLook::CoinPicture);
    KindIcon(icons, "Diamonds", SceneLook::DiamondPicture);
    auto* motion = c.AddComponentWith<GiftBoxMotion>([&](GiftBoxMotion& m) {
        m._box = &box;
        m._lid = &l;
        m._icons = &icons;
    });

    // The amount, counting up once the gift is opened.
    Engine::Node& amount = UiKit::Group(c, "Amount", Centered(0, -215, 600, 100));
    Engine::Text& plus = UiKit::Label(amount, "Plus", Centered(-70, 0, 70, 100), "+",
                                      {.Size = 80, .Color = SceneLook::Gold, .Outline = 5});
    // Empty until the reward is collected: a "+0" while the lid pops would read as nothing won.
    Engine::Text& amountText =
        UiKit::Label(amount, "Value", Centered(100, 0, 260, 100), "",
                     {.Size = 80, .Color = SceneLook::Gold, .Align = Engine::TextAlign::Left, .Outline = 5});
    plus.GetNode().SetActive(false);
    auto* counter = &MakeCounter(amountText, true, 0.6f);
    amount.SetActive(false);

    // The controls: OPEN under the box, in the thumb's reach; CLOSE in its place once the
    // reward is on its way.
    Engine::Node& controls = UiKit::Group(c, "Controls", Centered(0, -390, 700, 150));
    UiKit::ButtonParts open =
        UiKit::MakeButton(controls, "Open", Centered(0, 0, 520, 140), SceneLook::Green, "OPEN", 68, 56);
    open.Face->GetNode().AddComponent<Breathe>();
    UiKit::ButtonParts close =
        UiKit::MakeButton(controls, "Close", Centered(0, 0, 420, 120), SceneLook::Orange, "CLOSE", 56, 50);
    close.Button->GetNode().SetActive(false);

    auto* gifts = gift.AddComponentWith<Vantorel::Gift::GiftController>([&](Vantorel::Gift::GiftController& g) {
        g._gifts = tuning.Gifts;
        g._giftText = counter;
        g._giftPanel = &icons;
        g._openDelay = tuning.GiftOpenSeconds;
        g._collectDelay = tuning.GiftCollectSeconds;
        g._giftSound = {.Haptic = Engine::HapticPreset::Success, .Clip = sounds.Division, .Volume = 0.7f};
        g._openSound = {.Haptic = Engine::HapticPreset::MediumImpact, .Clip = sounds.Shoot, .Volume = 0.6f};
        g._collectSound = {.Haptic = Engine::HapticPreset::HeavyImpact, .Clip = sounds.Complete, .Volume = 0.7f};
    });
    // Shown by the gift, hidden when it closes; opened once: the control goes off at the
    // first press, so a second press cannot collect the gift again.
    gifts->_onGiftShown.AddListener(&holder, [](Engine::Node* n) { n->SetActive(true); });
    gifts->_onGiftClose.AddListener(&holder, [](Engine::Node* n) { n->SetActive(false); });
    // While the panel shows, the reward flies over it (the flights' layer goes above the
    // overlays), then the layers take their order again.
    Engine::Node* flights = build.FlightLayer;
    Engine::Node* overlays = build.OverlayLayer;
    if (flights && overlays) {
        const int flightsAt = flights->SiblingIndex();
        gifts->_onGiftShown.AddListener(flights,
                                        [overlays](Engine::Node* n) { n->SetSiblingIndex(overlays->SiblingIndex()); });
        gifts->_onGiftClose.AddListener(flights, [flightsAt](Engine::Node* n) { n->SetSiblingIndex(flightsAt); });
    }
    Engine::Button* openButton = open.Button;
    open.Button->OnClick().AddListener(gifts, [openButton](Vantorel::Gift::GiftController* g) {
        if (!openButton->Interactable()) return;
        openButton->SetInteractable(false);
        g->OpenGift();
    });
    gifts->_onGiftOpen.AddListener(motion, [](GiftBoxMotion* m) { m->Open(); });
    // The amount's place is taken at the opening, so its count runs as soon as it is collected.
    gifts->_onGiftOpen.AddListener(&amount, [](Engine::Node* n) { n->SetActive(true); });
    gifts->_onGiftCollect.AddListener(&plus.GetNode(), [](Engine::Node* n) { n->SetActive(true); });
    gifts->_onGiftCollect.AddListener(&controls, [](Engine::Node* n) {
        n->Find("Open")->SetActive(false);
        n->Find("Close")->SetActive(true);
    });
    close.Button->OnClick().AddListener(gifts, &Vantorel::Gift::GiftController::CloseGift);
    // The gift shows while the level loads, before the holder is first seen.
    holder.SetActive(false);

    build.Parts.Gifts = gifts;
    build.Parts.GiftPanel = &holder;
    build.Parts.GiftOpenButton = open.Button;
    build.Parts.GiftCloseButton = close.Button;
}

} // namespace GameSceneBuild
