// The veil of an overlay (the loss recap, the pause panel) dims everything around its card alike:
// the board, the HUD and the texts still rising from the last pops, which would otherwise show
// undimmed over it; the overlay's own texts (the XP gain) still show over the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BubbleManager.h"
#include "game/economy/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/progress/RecapPanel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

struct OverlayCase {
    const char* name;
    int width, height;
    /// Opens the overlay; returns its card, or nullptr when it did not open.
    std::function<const Engine::Node*(GameSession&)> open;
};
void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.name; }

// Gold "+3"s rising beside the board's bottom and under the counters, outside every card, as
// the last pops of a level leave them.
void FloatTexts() {
    Master::TextManager::AddText({-3.2f, -7.7f, 0}, 3.0f, Master::TextType::Coins, true);
    Master::TextManager::AddText({2.8f, 8.8f, 0}, 3.0f, Master::TextType::Coins, true);
}

const Engine::Node* LossRecap(GameSession& session) {
    const GameSceneParts& parts = session.Parts();
    parts.Board->GameOver(false);
    // Texts keep rising from play until the recap opens.
    for (int i = 0; i < 600 && !parts.Recap->GetNode().ActiveInHierarchy(); ++i) {
        FloatTexts();
        AppTest::Frames(session, 1);
    }
    if (!parts.Recap->GetNode().ActiveInHierarchy()) return nullptr;
    return parts.Recap->GetNode().Find("Card");
}

const Engine::Node* Pause(GameSession& session) {
    FloatTexts();
    AppTest::Frames(session, 3);
    Master::GameManager::Instance->Pause();
    AppTest::Frames(session, 3);
    const Engine::Node* panel = session.Parts().PausePanel;
    return panel && panel->ActiveInHierarchy() ? panel->Find("Card") : nullptr;
}

class OverlayVeil : public testing::TestWithParam<OverlayCase> {};

TEST_P(OverlayVeil, DimsEverythingAroundTheCardAlike) {
    TestSupport::GameTestEnvironment env;
    const OverlayCase c = GetParam();
    GameSession session(AppTest::ShippedConfig(), c.width, c.height, 7, false);
    AppTest::Frames(session, 2);
    AppTest::Tap(session, *session.Parts().StartOverlay);
    AppTest::Frames(session, 30);
    const Engine::Node* card = c.open(session);
    ASSERT_NE(card, nullptr) << "the overlay did not open";

    Engine::SdlHeadlessTarget frame(c.width, c.height);
    ASSERT_TRUE(frame.Valid());
    Engine::DrawList list;
    session.BuildFrame(list);
    frame.Draw(list);
    // The card and its outline (pixels, origin bottom left).
    const Engine::Rect r = card->GetComponent<Engine::RectTransform>()->ScreenRect();
    constexpr float Edge = 8;
    // The brightest the veil lets through: white under it comes out at about 0.44.
    constexpr float Dimmed = 0.5f;
    int bright = 0;
    std::string first;
    for (int row = 0; row < c.height; ++row)
        for (int x = 0; x < c.width; ++x) {
            const float y = static_cast<float>(c.height - 1 - row);
            const float fx = static_cast<float>(x);
            if (fx > r.XMin() - Edge && fx < r.XMax() + Edge && y > r.YMin() - Edge && y < r.YMax() + Edge) continue;
            const Engine::Color p = frame.PixelAt(x, row);
            if (std::max({p.r, p.g, p.b}) <= Dimmed) continue;
            if (bright++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(row) + ") " + std::to_string(p.r) + " " +
                        std::to_string(p.g) + " " + std::to_string(p.b);
        }
    EXPECT_EQ(bright, 0) << bright << " pixels around the card are not dimmed; the first at " << first;
}

// A text made once the recap is open (as its XP gain and praise are) shows over the card.
TEST(OverlayVeilTexts, ATextMadeOnTheOpenRecapShowsOverItsCard) {
    TestSupport::GameTestEnvironment env;
    GameSession session(AppTest::ShippedConfig(), 540, 960, 7, false);
    AppTest::Frames(session, 2);
    AppTest::Tap(session, *session.Parts().StartOverlay);
    AppTest::Frames(session, 30);
    ASSERT_NE(LossRecap(session), nullptr);
    Master::TextManager::AddText({0, 0, 0}, 7.0f, Master::TextType::Normal, true);
    AppTest::Frames(session, 2);
    Engine::DrawList list;
    session.BuildFrame(list);
    int title = -1, gain = -1;
    for (int i = 0; i < static_cast<int>(list.Commands().size()); ++i) {
        const Engine::DrawCommand& command = list.Commands()[static_cast<size_t>(i)];
        if (command.kind != Engine::DrawCommand::Kind::Text) continue;
        if (command.text == "BOARD FULL!") title = i;
        if (command.text == "+7") gain = i;
    }
    ASSERT_GE(title, 0);
    ASSERT_GE(gain, 0);
    EXPECT_GT(gain, title) << "the text is drawn under the card";
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayVeil,
                         testing::Values(OverlayCase{"LossRecap", 540, 960, LossRecap},
                                         OverlayCase{"LossRecapTall", 360, 780, LossRecap},
                                         OverlayCase{"Pause", 540, 960, Pause}),
                         [](const testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

} // namespace
