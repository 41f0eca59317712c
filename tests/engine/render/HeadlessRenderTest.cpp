/*
 * Draws frames off screen through SDL and checks the pixels that come out, the file saved from
 * them and the sizes of the painter's caches. A frame starts as a DrawList, recorded by hand or
 * built from a Scene by RenderWorld, and goes to SdlHeadlessTarget, which is then read back with
 * PixelAt or PixelRgba. Colours are mostly compared with a tolerance, because shading and
 * smoothing move them a little, while quarter turns and the saved file must match exactly. The
 * cache tests draw many frames on one target, since what its painter keeps between frames is what
 * they measure. Time, render settings and the picture library are global, so the fixture resets
 * them around the tests.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

// Puts the running test's name in front of the file name, so two tests that both save "text.png"
// do not overwrite each other. It may only be called while a test runs: outside one,
// current_test_info() is null.
std::filesystem::path TestFile(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "popgrid-render";
    std::filesystem::create_directories(dir);
    return dir / (std::string(info->name()) + "-" + name);
}

// Width and height from a PNG file's header, or (0, 0) when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // "IHDR", then width and height of 4 each. A shorter file fails the read, and the check of the
    // stream below turns that into (0, 0).
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return {0, 0};
    // PNG stores its numbers with the highest byte first, whatever the machine's own order. A
    // width of 540 is stored as 00 00 02 1C, and 2 * 256 + 28 gives 540 back.
    auto be = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | header[at + 3];
    };
    return {be(16), be(20)};
}

// Pixels of the PNG file that differ from the frame's (all of them when the file cannot be read).
long DifferentPixels(const std::filesystem::path& path, const SdlHeadlessTarget& target) {
    // An unreadable file gives -1, which can never equal the 0 a matching file gives. The
    // comparison walks the file's width and height, not the target's, so the size has to be
    // checked on its own with PngSize.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return -1;
    // The format has to be set between the two libpng calls: PNG_IMAGE_SIZE works out the buffer
    // from it, and finish_read converts whatever the file holds to four bytes a pixel. The row
    // stride of 0 passed there means rows without padding, which the index in the loop relies on.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return -1;
    long different = 0;
    for (png_uint_32 y = 0; y < image.height; ++y)
        for (png_uint_32 x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &pixels[(y * image.width + x) * 4];
            // Red goes in the top byte and alpha in the lowest, the order PixelRgba uses: opaque
            // black is 0x000000FF.
            const std::uint32_t rgba =
                (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
            if (rgba != target.PixelRgba(static_cast<int>(x), static_cast<int>(y))) ++different;
        }
    return different;
}

::testing::AssertionResult Near(Color actual, Color expected, float tolerance) {
    // The worst single channel decides, so a large error in one cannot be averaged away by the
    // other two. Alpha is not compared. A tolerance of 0.02 allows about 5 steps of 255 in each
    // channel.
    float worst = std::fmax(std::fabs(actual.r - expected.r),
                            std::fmax(std::fabs(actual.g - expected.g), std::fabs(actual.b - expected.b)));
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") wanted ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

int CountPixels(const SdlHeadlessTarget& target, const std::function<bool(Color)>& test) {
    int n = 0;
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x)
            if (test(target.PixelAt(x, y))) ++n;
    return n;
}

const Color kBlue = Color::Hex(0x2F80ED), kYellow = Color::Hex(0xF2C94C), kRed = Color::Hex(0xEB5757),
            kGreen = Color::Hex(0x27AE60);

// Render settings are reset both before and after a test, so a sky set in one does not show up
// behind the frames of another. Pictures are cleared afterwards, as the library would otherwise
// keep them under their names for the next test.
class HeadlessRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        RenderSettings::Reset();
    }
    void TearDown() override {
        RenderSettings::Reset();
        PictureLibrary::Clear();
    }
};

TEST_F(HeadlessRenderTest, BoardPieceAndFallingBubbleRenderToAPng) {
    // At this scale the view is 5.625 units wide and 10 tall, with the world's origin at pixel
    // (270, 480). The bubble at (-2, 4) is therefore centred on pixel (78, 96).
    constexpr int W = 540, H = 960; // 96 pixels per unit
    std::vector<MaterialPtr> colours = {Material::Create("Blue", kBlue), Material::Create("Yellow", kYellow),
                                        Material::Create("Red", kRed), Material::Create("Green", kGreen)};
    // The main colour is expected at the top of the frame and the second at the bottom; the last
    // two checks of this test read one pixel near each edge.
    MaterialPtr sky = Material::Create("Sky", Color::Hex(0x1B2A4A));
    sky->SetSecondColor(Color::Hex(0x3E5C8A));
    RenderSettings::SetSky(sky);
    Scene scene("Board", [&](Scene& s) {
        Node& eye = s.CreateNode("Main Camera");
        eye.SetTag("MainCamera");
        eye.SetPosition({0, 0, -10});
        eye.AddComponent<Camera>(CameraDef{.ClearFlags = CameraClear::Sky, .PixelWidth = W, .PixelHeight = H});
        Node& board = s.CreateNode("Board");
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 5; ++column) {
                Node& bubble = s.CreateNode("Bubble", &board);
                bubble.SetPosition({column - 2.0f, 4.0f - row, 0});
                // Colours run along diagonals: row 1, column 3 gives 4 % 4 = 0, blue. The check
                // after drawing repeats this formula, so the two must change together.
                bubble.AddComponent<Renderer>(
                    RendererDef{.SharedMaterial = colours[static_cast<size_t>((row + column) % 4)],
                                .Outline = 0.02f,
                                .OutlineColor = Color::Hex(0x10203A)});
            }
        Node& piece = s.CreateNode("Piece");
        piece.SetPosition({0.5f, -1.0f, 0});
        // Only the parent is turned. The cells are placed in its local space, one unit apart, so a
        // correct frame shows them along a line rising to the right at 20 degrees.
        piece.SetEulerAngles({0, 0, 20});
        for (int i = 0; i < 3; ++i) {
            Node& cell = s.CreateNode("Cell", &piece);
            cell.SetLocalPosition({i - 1.0f, 0, 0});
            cell.AddComponent<Renderer>(RendererDef{.Look = RenderLook::RoundedBox,
                                                    .Size = {0.94f, 0.94f},
                                                    .SharedMaterial = i == 1 ? colours[2] : colours[3],
                                                    .SortingOrder = 1});
        }
        Node& falling = s.CreateNode("Falling");
        falling.SetPosition({1.6f, -3.0f, 0});
        falling.SetEulerAngles({0, 0, 35});
        falling.AddComponent<Renderer>(RendererDef{.SharedMaterial = colours[1]});
        s.CreateNode("Preview").AddComponent<LineRenderer>(LineDef{
            .Start = {0.5f, -4.5f, 0}, .End = {0.5f, -1.6f, 0}, .Width = 0.06f, .LineColor = Color{1, 1, 1, 0.8f}});
        Node& pop = s.CreateNode("Pop");
        pop.SetPosition({-2, 1, 0});
        pop.AddComponent<ParticleSystem>(ParticleSystemDef{.BurstCount = 14, .SharedMaterial = colours[0], .Seed = 5});
    });
    // The order matters: Build runs before the first Tick, and the draw list is collected after
    // it, so the frame shows the scene 0.05 seconds in.
    scene.Build();
    scene.Tick(0.05f);

    DrawList list;
    scene.System<RenderWorld>().BuildWorld(scene, list);
    SdlHeadlessTarget target(W, H);
    ASSERT_TRUE(target.Valid());
    target.Draw(list);
    std::filesystem::path png = TestFile("board.png");
    ASSERT_TRUE(target.SavePng(png.string()));
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_EQ(PngSize(png), (std::pair<std::uint32_t, std::uint32_t>{W, H}));
    EXPECT_EQ(DifferentPixels(png, target), 0) << "the file holds the frame, colour for colour";

    // The camera belongs to the scene, so this reference is good only while the scene lives. Using
    // the camera's own mapping keeps the sampled pixels in step with where the nodes were drawn.
    Camera& camera = *Camera::Main();
    // Just below each ball's centre the glossy shading is close to the plain colour.
    auto below = [&](Vector3 world) {
        // 0.08 units are 7.68 pixels here. For the bubble at (-2, 4) the sample lands on y 96 +
        // 7.68 = 103.68, cut to pixel (78, 103).
        Vector2 p = camera.WorldToPixel(world + Vector3{0, -0.08f, 0});
        return target.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_TRUE(Near(below({column - 2.0f, 4.0f - row, 0}),
                             colours[static_cast<size_t>((row + column) % 4)]->MainColor(), 0.07f))
                << "bubble at row " << row << ", column " << column;
    EXPECT_TRUE(Near(below({1.6f, -3.0f, 0}), kYellow, 0.07f)) << "the falling bubble";

    // The piece's middle cell at its centre, the outer cells at their turned centres.
    Vector2 middle = camera.WorldToPixel({0.5f, -1.0f, 0});
    EXPECT_TRUE(Near(target.PixelAt(static_cast<int>(middle.x), static_cast<int>(middle.y)), kRed, 0.07f));
    // The right-hand cell sits one unit from the piece's origin, so turning it by 20 degrees puts
    // its centre at about (0.5 + 0.94, -1 + 0.34) = (1.44, -0.66). Had the cells ignored their
    // parent's rotation, the centre would be at (1.5, -1).
    float a = 20 * Mathf::Deg2Rad;
    Vector2 right = camera.WorldToPixel({0.5f + std::cos(a), -1.0f + std::sin(a), 0});
    EXPECT_TRUE(Near(target.PixelAt(static_cast<int>(right.x), static_cast<int>(right.y)), kGreen, 0.07f));

    // Highlights are lighter than the colour; between bubbles the sky shows.
    Vector2 highlight = camera.WorldToPixel({-2 - 0.18f, 4 + 0.2f, 0});
    Color shine = target.PixelAt(static_cast<int>(highlight.x), static_cast<int>(highlight.y));
    EXPECT_GT(shine.r + shine.g + shine.b, kBlue.r + kBlue.g + kBlue.b + 0.4f);
    Color top = target.PixelAt(W / 2, 2);
    EXPECT_TRUE(Near(top, Color::Hex(0x1B2A4A), 0.03f));
    EXPECT_TRUE(Near(target.PixelAt(W / 2, H - 2), Color::Hex(0x3E5C8A), 0.03f));
}

TEST_F(HeadlessRenderTest, TextDrawsGlyphsAndBoldIsHeavier) {
    SdlHeadlessTarget target(420, 120);
    ASSERT_TRUE(target.Valid());
    ASSERT_TRUE(target.Painter().HasFont()) << "DejaVu Sans is installed by the set-up script";
    auto lit = [](Color c) { return c.r > 0.5f; };

    DrawList regular;
    regular.Text({0, 0, 420, 120}, "Popgrid 42", 48, Color::White());
    target.Draw(regular);
    int regularPixels = CountPixels(target, lit);
    EXPECT_GT(regularPixels, 500);
    EXPECT_EQ(target.PixelRgba(2, 2), 0x000000FFu) << "the corner stays background: the text is centred";
    ASSERT_TRUE(target.SavePng(TestFile("text.png").string()));

    DrawList bold;
    bold.Text({0, 0, 420, 120}, "Popgrid 42", 48, Color::White(), TextAlign::Center, TextVAlign::Middle, true);
    target.Draw(bold);
    // Whole-number arithmetic for at least a tenth more: 1000 lit pixels in the regular text ask
    // for more than 1100 in bold.
    EXPECT_GT(CountPixels(target, lit), regularPixels * 11 / 10);

    Vector2 size = target.Painter().MeasureText("Popgrid 42", 48);
    EXPECT_GT(size.x, 150);
    EXPECT_GT(size.y, 40);
}

TEST_F(HeadlessRenderTest, TextTooWideForItsRectangleShrinksIntoItWithoutBreakingAWord) {
    SdlHeadlessTarget target(400, 200);
    ASSERT_TRUE(target.Valid());
    ASSERT_TRUE(target.Painter().HasFont());
    struct Case {
        const char* text;
        PixelRect rect;
        int lines; // rows of glyphs expected
    };
    const Case cases[] = {
        {"COLOUR", {140, 80, 120, 40}, 1},
        {"VERY HARD", {140, 80, 120, 40}, 1},        // one line tall: smaller, on one line
        {"VERY HARD", {140, 40, 150, 120}, 2},       // room for two lines: a word a line
        {"Reach the goals", {100, 30, 200, 140}, 3}, // the largest size that fits: a word a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.rect.w << "x" << c.rect.h);
        DrawList list;
        list.Text(c.rect, c.text, 48, Color::White(), TextAlign::Center, TextVAlign::Middle, true);
        target.Draw(list);
        // Where the glyphs landed, and the rows of pixels they fill.
        int left = 400, right = -1, top = 200, bottom = -1, bands = 0;
        // Counts lines of text by scanning downwards: a band begins where a row with lit pixels
        // follows an empty one. Lit rows 50 to 60 and 70 to 80 make two bands. This needs at least
        // one empty row between lines, and a frame that starts black for every case.
        bool inBand = false;
        for (int y = 0; y < 200; ++y) {
            bool any = false;
            for (int x = 0; x < 400; ++x)
                if (target.PixelAt(x, y).r > 0.5f) {
                    any = true;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            if (any && !inBand) ++bands;
            inBand = any;
        }
        // The bounds start outside the frame, so right is still -1 when no pixel was lit. Stopping
        // here keeps the checks below from passing or failing on those starting values.
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GE(left, c.rect.x - 1);
        EXPECT_LE(right, c.rect.x + c.rect.w + 1);
        EXPECT_GE(top, c.rect.y - 1);
        EXPECT_LE(bottom, c.rect.y + c.rect.h + 1);
        EXPECT_EQ(bands, c.lines);
    }
}

// A changed label is redrawn within the bounds the frame diff gives it: every pixel the painter
// lights for it lies inside them, whatever its alignment, length or outline.
TEST_F(HeadlessRenderTest, EveryPixelOfALabelLiesInsideItsChangeBounds) {
    SdlHeadlessTarget target(600, 200);
    ASSERT_TRUE(target.Valid());
    ASSERT_TRUE(target.Painter().HasFont());
    struct Case {
        const char* text;
        PixelRect rect;
        TextAlign align;
        float outline;
    };
    const Case cases[] = {
        {"PLAY", {250, 70, 100, 60}, TextAlign::Center, 0},
        {"PLAY", {250, 70, 100, 60}, TextAlign::Center, 4},
        {"Wide words overflow", {260, 80, 80, 40}, TextAlign::Left, 0},
        {"Wide words overflow", {260, 80, 80, 40}, TextAlign::Right, 2},
        {"Unbreakablewordthatistoolongforitsbox", {280, 90, 40, 20}, TextAlign::Center, 0},
        {"WWWWWWWW", {290, 60, 20, 80}, TextAlign::Center, 0},
        {"Three short lines", {250, 40, 100, 120}, TextAlign::Center, 3},
        {"gjpqy", {250, 90, 100, 20}, TextAlign::Left, 0},
        {"Line\nbreaks\nkept", {270, 20, 60, 30}, TextAlign::Center, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.rect.w << "x" << c.rect.h);
        DrawList list;
        list.Text(c.rect, c.text, 48, Color::White(), c.align, TextVAlign::Middle, true, c.outline, Color::Hex(0xFF0000));
        target.Draw(list);
        // The list holds just the one text command, so its bounds are the whole of what may be
        // lit. 600 is the frame's width, the same as the target's.
        const PixelRect bounds = CommandBounds(list.Commands()[0], 600);
        int lit = 0, outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 600; ++x) {
                const Color p = target.PixelAt(x, y);
                // The three channels are added up, so the red outline counts as well as the white
                // fill. A sum of 5 steps of 255 (0.0196) still passes for background, and 6 steps
                // (0.0235) count as lit.
                if (p.r + p.g + p.b <= 0.02f) continue;
                ++lit;
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                // Adds 1 for a pixel outside and 0 for one inside. The right and bottom edges are
                // exclusive: bounds from x 250 with width 100 hold pixels 250 to 349.
                outside += fx < bounds.x || fy < bounds.y || fx >= bounds.x + bounds.w || fy >= bounds.y + bounds.h;
            }
        EXPECT_GT(lit, 0) << "nothing drawn";
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(HeadlessRenderTest, AMissingFontIsOneErrorLineAndTextIsSkipped) {
    SdlHeadlessTarget target(200, 80);
    ASSERT_TRUE(target.Valid());
    // The capture starts before the font files are changed, so the error is counted whether it is
    // logged by that call or by a later draw. Drawing the same list twice then shows that it is
    // not repeated for each frame.
    LogCapture log;
    target.Painter().SetFontFiles("/nonexistent/NoSuchFont.ttf");
    DrawList list;
    list.Text({0, 0, 200, 80}, "Hello", 32, Color::White());
    target.Draw(list);
    target.Draw(list);
    int errors = 0;
    for (const std::string& line : log.Lines())
        if (line.rfind("Text is not drawn", 0) == 0) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(target.Painter().HasFont());
    EXPECT_EQ(CountPixels(target, [](Color c) { return c.r > 0; }), 0);
}

TEST_F(HeadlessRenderTest, RenderedStringsStayWithinTheCacheLimit) {
    SdlHeadlessTarget target(200, 60);
    ASSERT_TRUE(target.Painter().HasFont());
    // Eight strings are allowed, with a second limit of 64 MiB that these short labels come
    // nowhere near, so the count is what takes effect. The loop draws 30 different strings, "0" to
    // "290", and the cache must end exactly full.
    target.Painter().SetStringCacheLimits(8, 64u << 20);
    for (int score = 0; score < 30; ++score) {
        DrawList list;
        list.Text({0, 0, 200, 60}, std::to_string(score * 10), 24, Color::White());
        target.Draw(list);
    }
    EXPECT_EQ(target.Painter().CachedStrings(), 8u);
    // Another colour is another texture: the oldest string makes room for it.
    DrawList again;
    // "290" was the last string drawn in white, so its text is already cached. Only the colour
    // differs, and the red pixels counted below show that the white texture was not used in its
    // place.
    again.Text({0, 0, 200, 60}, "290", 24, Color::Hex(0xFF0000));
    target.Draw(again);
    EXPECT_EQ(target.Painter().CachedStrings(), 8u);
    EXPECT_GT(CountPixels(target, [](Color c) { return c.r > 0.5f && c.g < 0.2f; }), 20);
}

// A counter that grows as it counts asks for a new text size every frame: the fonts open stay a
// handful (each holds its face and glyphs), and the sizes in use now are still drawn.
TEST_F(HeadlessRenderTest, TextAtEverySizeKeepsFewFontsOpen) {
    SdlHeadlessTarget target(300, 120);
    ASSERT_TRUE(target.Painter().HasFont());
    for (int size = 10; size < 70; ++size) {
        DrawList list;
        // Even sizes are bold and odd ones regular, so each step changes both size and weight.
        // Sixty sizes pass through, and the limit of 6 is checked after each one, not just at the
        // end.
        list.Text({0, 0, 300, 120}, std::to_string(size), static_cast<float>(size), Color::White(), TextAlign::Center,
                  TextVAlign::Middle, size % 2 == 0);
        target.Draw(list);
        EXPECT_LE(target.Painter().OpenFonts(), 6u);
    }
    EXPECT_GE(target.Painter().OpenFonts(), 2u);
    DrawList last;
    last.Text({0, 0, 300, 120}, "LAST", 40, Color::Hex(0xFF0000));
    target.Draw(last);
    EXPECT_GT(CountPixels(target, [](Color c) { return c.r > 0.5f && c.g < 0.2f; }), 50);
}

// Balls growing through many sizes, each in two colours: every size is a new mask and two new
// looks. However many are drawn, the painter keeps no more than its limits allow, and the two
// colours of one size share one mask.
TEST_F(HeadlessRenderTest, ShapesAndMasksStayWithinTheCacheLimits) {
    SdlHeadlessTarget target(200, 200);
    ASSERT_TRUE(target.Valid());
    SdlPainter& painter = target.Painter();
    // The 87 diameters from 4 to 90 ask for 87 masks and 174 looks, far beyond these limits of 5
    // and 12. Both the counts and the bytes are limited: small balls run into the count first,
    // while larger ones take more bytes each.
    constexpr std::size_t kLooks = 12, kLookBytes = 96u << 10, kMasks = 5, kMaskBytes = 40u << 10;
    painter.SetShapeCacheLimits(kLooks, kLookBytes);
    painter.SetMaskCacheLimits(kMasks, kMaskBytes);
    std::size_t mostMasks = 0, mostLooks = 0;
    for (int diameter = 4; diameter <= 90; ++diameter) {
        DrawList list;
        list.Circle(50, 100, diameter * 0.5f, kBlue, Shade::Glossy);
        list.Circle(150, 100, diameter * 0.5f, kRed, Shade::Glossy);
        target.Draw(list);
        // The first size is checked before anything has had to make room: one mask serves both
        // balls, and each colour has a look of its own.
        if (diameter == 4) {
            EXPECT_EQ(painter.CachedMasks(), 1u);
            EXPECT_EQ(painter.CachedShapes(), 2u);
        }
        // The peaks are kept because the final counts prove little: large balls use up the bytes,
        // so fewer may be held at the end than in between.
        mostMasks = std::max(mostMasks, painter.CachedMasks());
        mostLooks = std::max(mostLooks, painter.CachedShapes());
        ASSERT_LE(painter.CachedMasks(), kMasks) << "diameter " << diameter;
        ASSERT_LE(painter.CachedMaskBytes(), kMaskBytes) << "diameter " << diameter;
        ASSERT_LE(painter.CachedShapes(), kLooks) << "diameter " << diameter;
        // CachedShapeBytes takes in the masks as well, so their bytes are taken off before
        // comparing with the limit that applies to the looks alone.
        ASSERT_LE(painter.CachedShapeBytes() - painter.CachedMaskBytes(), kLookBytes) << "diameter " << diameter;
    }
    // Full but not past it: the limits are what bounds the caches, not something smaller.
    EXPECT_GE(mostMasks, kMasks - 1);
    EXPECT_GE(mostLooks, kLooks - 1);
    // The last ball still drew, in both colours.
    EXPECT_GT(CountPixels(target, [](Color c) { return c.b > c.r + 0.2f; }), 500);
    // A ball 90 pixels across covers about 6360 pixels, so 500 leaves plenty of room for the
    // highlight and the shaded edge.
    EXPECT_GT(CountPixels(target, [](Color c) { return c.r > c.b + 0.2f; }), 500);

    // A lower limit takes hold at once, and clearing drops the masks too.
    painter.SetMaskCacheLimits(2, 1u << 20);
    EXPECT_LE(painter.CachedMasks(), 2u);
    painter.ClearCaches();
    EXPECT_EQ(painter.CachedMasks(), 0u);
    EXPECT_EQ(painter.CachedMaskBytes(), 0u);
    EXPECT_EQ(painter.CachedShapes(), 0u);
}

TEST_F(HeadlessRenderTest, ClipsHideWhatLiesOutsideEvenWhenEmpty) {
    SdlHeadlessTarget target(200, 100);
    ASSERT_TRUE(target.Valid());
    DrawList list;
    // The first clip keeps x 0 to 99, so the red circle, which spans 60 to 140, loses its right
    // part. The empty clip nested inside must hide the larger green circle altogether; otherwise
    // green would cover pixel (90, 50), which is expected to stay red. Each push needs its pop
    // before the blue circle, or that would be hidden too.
    list.PushClip({0, 0, 100, 100});
    list.Circle(100, 50, 40, kRed);
    list.PushClip({150, 0, 0, 0}); // nothing left: SDL would take an empty clip for none at all
    list.Circle(100, 50, 45, kGreen);
    list.PopClip();
    list.PopClip();
    list.Circle(180, 10, 6, kBlue); // after the clips, drawn everywhere
    target.Draw(list);
    EXPECT_TRUE(Near(target.PixelAt(90, 50), kRed, 0.01f));
    EXPECT_EQ(target.PixelRgba(110, 50), 0x000000FFu);
    EXPECT_TRUE(Near(target.PixelAt(180, 10), kBlue, 0.01f));
}

TEST_F(HeadlessRenderTest, LinesGradientsBigPanelsAndPictures) {
    SdlHeadlessTarget target(800, 700);
    ASSERT_TRUE(target.Valid());
    // Pixels are listed row by row from the top left: red, blue, then blue, red. Stretched to 200
    // by 200 at (300, 300), each fills a block of 100, so (330, 330) is red and (470, 330) is
    // blue.
    Picture checker{2, 2, {0xFF0000FFu, 0x0000FFFFu, 0x0000FFFFu, 0xFF0000FFu}};
    ASSERT_TRUE(PictureLibrary::Add("checker", checker));

    DrawList list;
    list.Gradient({0, 0, 800, 700}, Color::Hex(0x000040), Color::Hex(0x004000));
    list.RoundedRect({50, 50, 700, 600}, 60, Color::Hex(0xE0E0E0), Shade::Flat, 4, Color::Hex(0x202020));
    list.Line(100, 100, 700, 100, 8, Color::Hex(0xFF8000));
    list.Image({300, 300, 200, 200}, "checker");
    list.Image({0, 0, 10, 10}, "no such picture");
    LogCapture log;
    target.Draw(list);
    target.Draw(list);

    EXPECT_TRUE(Near(target.PixelAt(400, 1), Color::Hex(0x000040), 0.02f));
    EXPECT_TRUE(Near(target.PixelAt(400, 698), Color::Hex(0x004000), 0.02f));
    // The corner's arc is centred on (110, 110) with radius 60, and (52, 52) lies about 82 away
    // from it, so the gradient shows there. Both samples are on row 52 because the gradient
    // changes only from top to bottom.
    EXPECT_TRUE(Near(target.PixelAt(52, 52), target.PixelAt(30, 52), 0.02f)) << "the panel's corner is rounded off";
    EXPECT_TRUE(Near(target.PixelAt(400, 250), Color::Hex(0xE0E0E0), 0.01f));
    EXPECT_TRUE(Near(target.PixelAt(400, 51), Color::Hex(0x202020), 0.01f)) << "outline along the top edge";
    EXPECT_TRUE(Near(target.PixelAt(400, 100), Color::Hex(0xFF8000), 0.01f));
    // Centred on y 100, the line reaches from 96 to 104, so 110 is back on the panel.
    EXPECT_TRUE(Near(target.PixelAt(400, 110), Color::Hex(0xE0E0E0), 0.01f)) << "the line is 8 pixels wide";
    EXPECT_TRUE(Near(target.PixelAt(330, 330), Color::Hex(0xFF0000), 0.02f));
    EXPECT_TRUE(Near(target.PixelAt(470, 330), Color::Hex(0x0000FF), 0.02f));
    // The list was drawn twice, so one message means a missing picture is reported once and not on
    // every frame.
    EXPECT_EQ(log.Count("No picture named 'no such picture' to draw"), 1);
}

TEST_F(HeadlessRenderTest, APaintedPictureIsPaintedOnceAndHeldOnlyAsItsTexture) {
    // Drawn over several frames, tinted, turned and at two sizes, a painted picture is painted
    // once; after the upload only the texture holds it, so a look-up paints it again.
    SdlHeadlessTarget target(200, 100);
    ASSERT_TRUE(target.Valid());
    int paints = 0;
    // The lambda refers to a local counter, so the picture must not be painted after this test's
    // body ends.
    PictureLibrary::AddPainted("halves", [&] {
        ++paints;
        return Picture{2, 1, {0xFF0000FFu, 0x0000FFFFu}};
    });
    for (int frame = 0; frame < 3; ++frame) {
        DrawList list;
        list.Image({0, 0, 100, 100}, "halves");
        list.Image({120, 10, 40, 40}, "halves", Color::Hex(0x808080), 30);
        target.Draw(list);
    }
    EXPECT_EQ(paints, 1);
    // This has to come before the call to Find, which paints the picture again and so brings the
    // count to 2.
    EXPECT_FALSE(PictureLibrary::HoldsPixels("halves"));
    EXPECT_TRUE(Near(target.PixelAt(10, 50), Color::Hex(0xFF0000), 0.02f));
    EXPECT_TRUE(Near(target.PixelAt(90, 50), Color::Hex(0x0000FF), 0.02f));
    ASSERT_NE(PictureLibrary::Find("halves"), nullptr);
    EXPECT_EQ(paints, 2) << "the pixels went once uploaded";
}

TEST_F(HeadlessRenderTest, TranslucentVeilsCoverTheFrameFromSmallTiles) {
    // Veils of four colours over the whole frame: each is blended everywhere, edges included, and
    // the painted tiles they are made of stay small.
    SdlHeadlessTarget target(540, 960);
    ASSERT_TRUE(target.Valid());
    const Color veils[] = {kRed.WithAlpha(0.5f), kGreen.WithAlpha(0.25f), kBlue.WithAlpha(0.5f), kYellow.WithAlpha(0.75f)};
    for (const Color& veil : veils) {
        DrawList one;
        one.RoundedRect({0, 0, 540, 960}, 0, Color::Hex(0x000000));
        one.RoundedRect({0, 0, 540, 960}, 0, veil);
        target.Draw(one);
        // Over black, a veil leaves its own colour times its alpha: red at 0.5 turns 0.92 into
        // 0.46. A gap between tiles would show as black, and an overlap as a colour too strong.
        // The opposite corners are sampled along with two points inside.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{539, 959}, std::pair{270, 480}, std::pair{131, 700}})
            EXPECT_TRUE(Near(target.PixelAt(x, y), Color{veil.r * veil.a, veil.g * veil.a, veil.b * veil.a, 1}, 0.03f))
                << "pixel " << x << "," << y;
    }
    // The limit comes to 338,000 bytes: 130 by 130 pixels at 4 bytes for each of four tiles and
    // for the mask. A single texture of the whole frame would take 2,073,600.
    EXPECT_LE(target.Painter().CachedShapeBytes(), std::size_t{4 * 130 * 130 * 4 + 130 * 130 * 4})
        << "four tiles and their one mask";
}

TEST_F(HeadlessRenderTest, SeeThroughLooksStillShowTheirOutlines) {
    SdlHeadlessTarget target(300, 120);
    ASSERT_TRUE(target.Valid());
    DrawList list;
    list.Circle(50, 50, 40, Color::Clear(), Shade::Flat, 4, kYellow);
    list.RoundedRect({110, 10, 80, 80}, 12, kBlue.WithAlpha(0), Shade::Glossy, 3, kGreen);
    list.Text({200, 10, 100, 100}, "8", 64, Color::Clear(), TextAlign::Center, TextVAlign::Middle, true, 3, kRed);
    target.Draw(list);
    // The circle's top edge is at y 10 and its outline is 4 wide, so y 12 is in the middle of the
    // ring.
    EXPECT_TRUE(Near(target.PixelAt(50, 12), kYellow, 0.02f)) << "the ring at the top of the circle";
    EXPECT_EQ(target.PixelRgba(50, 50), 0x000000FFu) << "nothing inside";
    EXPECT_TRUE(Near(target.PixelAt(150, 11), kGreen, 0.02f));
    EXPECT_EQ(target.PixelRgba(150, 50), 0x000000FFu);
    EXPECT_GT(CountPixels(target, [](Color c) { return c.r > 0.8f && c.g < 0.5f; }), 50) << "the outline of the glyph";
}

TEST_F(HeadlessRenderTest, QuarterTurnedBoxesAreDrawnAsTheirUnturnedTwins) {
    // Boxes turned by quarter turns (the rotate booster) skip SDL's rotation: same pixels, lit from above.
    auto draw = [](PixelRect r, float rotation, SdlHeadlessTarget& target) {
        DrawList list;
        list.RoundedRect({0, 0, 120, 120}, 0, Color::Hex(0x1E2A44));
        list.RoundedRect(r, 10, kGreen, Shade::Glossy, 2, Color::Black(), rotation);
        target.Draw(list);
    };
    SdlHeadlessTarget turned(120, 120), plain(120, 120);
    ASSERT_TRUE(turned.Valid() && plain.Valid());
    struct Case {
        PixelRect rect;
        float rotation;
        PixelRect twin;
    };
    // The twin has the same centre with its sides swapped for an odd number of quarter turns: 40
    // by 80 at (40, 20) and 80 by 40 at (20, 40) are both centred on (60, 60). -270 degrees is the
    // same turn as 90. A half turn keeps the rectangle, so only shading that turned with the box
    // could tell the two apart.
    const Case cases[] = {{{40, 20, 40, 80}, 90, {20, 40, 80, 40}},
                          {{40, 20, 40, 80}, -270, {20, 40, 80, 40}},
                          {{20, 40, 80, 40}, 180, {20, 40, 80, 40}},
                          {{30, 30, 60, 60}, 270, {30, 30, 60, 60}}};
    for (const Case& c : cases) {
        draw(c.rect, c.rotation, turned);
        draw(c.twin, 0, plain);
        int different = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (turned.PixelRgba(x, y) != plain.PixelRgba(x, y)) ++different;
        EXPECT_EQ(different, 0) << "turned by " << c.rotation;
    }
}

} // namespace
