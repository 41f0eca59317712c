// The "+N" of the level's XP rising on the recap after a win and after a loss: on every phone
// shape it rises clear of every text drawn with it (the rank's name and division, the bar's
// label, the board's rows, the roulette), frame by frame, from its first frame to its last.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "game/board/BubbleManager.h"
#include "game/economy/GameData.h"
#include "game/progress/RecapPanel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

// Plays a level to its end on one screen shape, then steps the recap frame by frame and checks
// where the floating gain is drawn. Each frame's draw list is split into gain texts and other
// visible texts, every one reduced to the rectangle its glyphs cover, and no gain may meet another
// text or leave the screen sideways. Nothing has to be rendered for this, as the rectangles come
// from the commands and the painter's text measure. The outcome of the level is part of the shape,
// so each screen size runs as a win and as a loss.
struct Shape {
    const char* name;
    int width, height;
    bool win;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the struct's raw bytes.
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

/// The rectangle a text command's glyphs cover, frame pixels.
Engine::PixelRect Drawn(Engine::SdlHeadlessTarget& frame, const Engine::DrawCommand& c) {
    // The command's rect is only the box the text is laid out in, so the glyphs' own size is
    // measured and then placed in it by the alignment. Left and top need no shift. Text wider than
    // its box spills evenly when centred: 140 in a box of 100 moves x by -20.
    const Engine::Vector2 size = frame.Painter().MeasureText(c.text, c.fontSize, c.bold);
    Engine::PixelRect r{c.rect.x, c.rect.y, size.x, size.y};
    if (c.align == Engine::TextAlign::Center) r.x += (c.rect.w - size.x) * 0.5f;
    if (c.align == Engine::TextAlign::Right) r.x += c.rect.w - size.x;
    if (c.valign == Engine::TextVAlign::Middle) r.y += (c.rect.h - size.y) * 0.5f;
    if (c.valign == Engine::TextVAlign::Bottom) r.y += c.rect.h - size.y;
    return r;
}

bool Overlap(const Engine::PixelRect& a, const Engine::PixelRect& b) {
    // The comparisons are strict, so rectangles that merely touch are clear: one ending at x = 10
    // does not overlap one starting there.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// "+" and digits: the floating gain.
bool IsGain(const std::string& text) {
    // A lone "+" is no gain, and "+5 XP" fails at the space, so both count among the texts to be
    // kept clear.
    if (text.size() < 2 || text[0] != '+') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

bool Blank(const std::string& text) {
    // An empty text passes the loop untouched and is blank too.
    for (char ch : text)
        if (!std::isspace(static_cast<unsigned char>(ch))) return false;
    return true;
}

class RecapGainText : public testing::TestWithParam<Shape> {
protected:
    // Declared before the session so that it is destroyed after it.
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

TEST_P(RecapGainText, RisesClearOfEveryText) {
    const Shape shape = GetParam();
    session = std::make_unique<GameSession>(AppTest::ShippedConfig(), shape.width, shape.height, 5, false);
    const GameSceneParts& parts = session->Parts();
    AppTest::Tap(*session, *parts.StartOverlay, 30);
    parts.Data->AddScore(4000);
    parts.Data->AddStars(20);
    parts.Board->GameOver(shape.win);
    // The bound turns a recap that never opens into a failed assertion below instead of an endless
    // loop.
    for (int i = 0; i < 600 && !parts.Recap->GetNode().ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
    ASSERT_TRUE(parts.Recap->GetNode().ActiveInHierarchy());

    Engine::SdlHeadlessTarget frame(shape.width, shape.height);
    ASSERT_TRUE(frame.Valid());
    int framesShown = 0;
    bool gone = false;
    for (int f = 0; f < 400 && !gone; ++f) {
        AppTest::Frames(*session, 1);
        Engine::DrawList list;
        session->BuildFrame(list);
        std::vector<Engine::PixelRect> gains;
        std::vector<std::pair<Engine::PixelRect, std::string>> others;
        for (const Engine::DrawCommand& c : list.Commands()) {
            // Blank and fully transparent texts would still measure as rectangles, though there is
            // nothing on screen to cover.
            if (c.kind != Engine::DrawCommand::Kind::Text || Blank(c.text) || c.color.a <= 0) continue;
            if (IsGain(c.text))
                gains.push_back(Drawn(frame, c));
            else
                others.emplace_back(Drawn(frame, c), c.text);
        }
        // Frames before the gain appears are passed over; the first one without it afterwards ends
        // the loop. With the gain in frames 10 to 50, gone turns true at frame 51.
        if (gains.empty()) {
            gone = framesShown > 0;
            continue;
        }
        // Halfway up, the frame is saved beside the build for a look.
        if (++framesShown == 30) {
            frame.Draw(list);
            const std::filesystem::path folder = std::filesystem::path(POPGRID_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(folder);
            frame.SavePng((folder / (std::string("recap_gain_") + shape.name + ".png")).string());
        }
        for (const Engine::PixelRect& gain : gains) {
            EXPECT_GE(gain.x, 0);
            EXPECT_LE(gain.x + gain.w, static_cast<float>(shape.width));
            for (const auto& [rect, text] : others)
                EXPECT_FALSE(Overlap(gain, rect)) << "frame " << f << ": the gain covers \"" << text << "\"";
        }
        // One bad frame is enough: an overlap usually lasts, and would otherwise be reported again
        // for each frame that follows.
        if (HasFailure()) return;
    }
    EXPECT_GT(framesShown, 10) << "the gain never rose";
    EXPECT_TRUE(gone) << "the gain stayed";
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, hence 19_5 for 19.5.
INSTANTIATE_TEST_SUITE_P(Phones, RecapGainText,
                         testing::Values(Shape{"Win9x16", 540, 960, true}, Shape{"Loss9x16", 540, 960, false},
                                         Shape{"Win9x19_5", 390, 844, true}, Shape{"Loss9x19_5", 390, 844, false},
                                         Shape{"Win9x21", 360, 840, true}, Shape{"Loss9x21", 360, 840, false},
                                         Shape{"Win3x4", 768, 1024, true}, Shape{"Loss3x4", 768, 1024, false}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

} // namespace
