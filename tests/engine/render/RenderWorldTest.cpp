/*
 * Checks what is drawn for a scene, in which order and at which pixels, and when a node is told
 * that it left the view. Two paths run through the tests: Tick judges renderers against the camera
 * and calls OnBecameInvisible on listeners, while BuildWorld fills a DrawList from the scene as it
 * stands, background first. A renderer has to be seen in one tick before a later tick can report
 * it gone, so the tests tick once in view before they move things. Render settings are global and
 * are reset before a test starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

// Counts the leaving-the-view notices its node receives, and may act on them.
class InvisibleCounter : public Behaviour<InvisibleCounter> {
public:
    int count = 0;
    bool destroyOnLeave = false;
    void OnBecameInvisible() override {
        ++count;
        // The node is taken out at the end of the frame, so this component still exists when the
        // call returns.
        if (destroyOnLeave) GetScene()->Destroy(&GetNode());
    }
};

class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        RenderSettings::Reset();
    }
    void TearDown() override { RenderSettings::Reset(); }

    // A camera at (0, 0, -10) seeing 10 units of height on a 1080 x 1920 frame (192 pixels per unit).
    static Camera& AddCamera(Scene& s) {
        Node& node = s.CreateNode("Main Camera");
        node.SetTag("MainCamera");
        node.SetPosition({0, 0, -10});
        // The 1080 pixels of width show 1080 / 192 = 5.625 units. The view thus runs from -5 to 5
        // in y and from about -2.81 to 2.81 in x, and whether a bubble in these tests is in view
        // follows from those edges.
        return *node.AddComponent<Camera>(CameraDef{.OrthographicSize = 5, .BackgroundColor = Color::Hex(0x102030)});
    }
    static Renderer* AddBubble(Scene& s, const char* name, Vector3 at, Color c, int order = 0, Node* parent = nullptr) {
        Node& node = s.CreateNode(name, parent);
        // This is a world position, also under a parent. Callers that want a place relative to the
        // parent set the local position afterwards.
        node.SetPosition(at);
        return node.AddComponent<Renderer>(
            RendererDef{.Look = RenderLook::Circle, .ColorOverride = c, .SortingOrder = order});
    }
};

TEST_F(RenderWorldTest, ANodeThatLeavesTheViewIsToldOnce) {
    InvisibleCounter* counter = nullptr;
    Node* bubble = nullptr;
    Scene scene("View", [&](Scene& s) {
        AddCamera(s);
        AddBubble(s, "Bubble", {0, 0, 0}, Color::White());
        bubble = s.Root().Find("Bubble");
        counter = bubble->AddComponent<InvisibleCounter>();
    });
    scene.Build();
    scene.Tick(0.016f);
    EXPECT_EQ(counter->count, 0);

    // Half out over the bottom edge is still in view.
    bubble->SetPosition({0, -5.3f, 0});
    scene.Tick(0.016f);
    EXPECT_EQ(counter->count, 0);

    // The circle reaches 0.5 up from its centre: at -5.3 its top was at -4.8, inside the edge at
    // -5, and now it is at -5.1, outside.
    bubble->SetPosition({0, -5.6f, 0});
    scene.Tick(0.016f);
    EXPECT_EQ(counter->count, 1);
    scene.Tick(0.016f);
    scene.Tick(0.016f);
    EXPECT_EQ(counter->count, 1) << "told once per leaving, not every frame outside";

    bubble->SetPosition({1, 2, 0});
    scene.Tick(0.016f);
    // The tick just before saw the bubble in view again, which is what allows a second notice.
    // Here its left end is at 8.5, past the side edge at about 2.81.
    bubble->SetPosition({9, 2, 0}); // out at the side
    scene.Tick(0.016f);
    EXPECT_EQ(counter->count, 2) << "seen again, then left again";
}

TEST_F(RenderWorldTest, ARendererNeverSeenIsNeverToldAndAFallingBubbleCanRemoveItself) {
    InvisibleCounter* outside = nullptr;
    InvisibleCounter* falling = nullptr;
    Scene scene("View", [&](Scene& s) {
        AddCamera(s);
        outside = AddBubble(s, "Outside", {0, 30, 0}, Color::White())->GetNode().AddComponent<InvisibleCounter>();
        falling = AddBubble(s, "Falling", {0, 4, 0}, Color::White())->GetNode().AddComponent<InvisibleCounter>();
        falling->destroyOnLeave = true;
    });
    scene.Build();
    Node* node = scene.Root().Find("Falling");
    // Falling 0.25 per frame from y = 4, the bubble has its top below -5 by frame 39, so 120 is
    // only a bound that ends the loop if it is never removed. The search comes before node is used
    // again, because the pointer is no longer good once the node is gone.
    for (int frame = 0; frame < 120 && scene.Root().Find("Falling"); ++frame) {
        node->Translate({0, -0.25f, 0});
        scene.Tick(0.016f);
    }
    EXPECT_EQ(outside->count, 0);
    EXPECT_EQ(scene.Root().Find("Falling"), nullptr) << "destroyed at the end of the frame it left the view";
}

TEST_F(RenderWorldTest, WorldDrawsByOrderThenTreeOrderThenParticlesThenLines) {
    Scene scene("Order", [&](Scene& s) {
        AddCamera(s);
        AddBubble(s, "A", {-1, 0, 0}, Color::Hex(0xAA0000));
        // Order -1 puts this one before A although it is made later.
        AddBubble(s, "Behind", {0, 0, 0}, Color::Hex(0xBB0000), -1);
        Node& group = s.CreateNode("Group");
        AddBubble(s, "C", {1, 0, 0}, Color::Hex(0xCC0000), 0, &group);
        AddBubble(s, "Front", {1, 1, 0}, Color::Hex(0xDD0000), 5);
        AddBubble(s, "Off", {1, 2, 0}, Color::Hex(0xEE0000))->SetEnabled(false);
        AddBubble(s, "Hidden", {1, 3, 0}, Color::Hex(0xEE0001), 0, &s.CreateNode("Inactive"));
        // Switching off the parent is enough to hide the renderer below it, whose own switch stays
        // on.
        s.Root().Find("Inactive")->SetActive(false);
        AddBubble(s, "Far away", {40, 0, 0}, Color::Hex(0xEE0002));
        // The line is made before the sparks: lines still come last.
        s.CreateNode("Preview").AddComponent<LineRenderer>(
            LineDef{.Start = {0, -3, 0}, .End = {0, 3, 0}, .Width = 0.1f, .LineColor = Color::Hex(0x00FF00)});
        s.CreateNode("Sparks").AddComponent<ParticleSystem>(
            ParticleSystemDef{.BurstCount = 3, .StartColor = Color::Hex(0x0000FF), .Seed = 7});
    });
    scene.Build();
    // The sparks burst in their first update, so without this tick the list would hold no
    // particles.
    scene.Tick(0.016f);

    DrawList list;
    scene.System<RenderWorld>().BuildWorld(scene, list);
    const auto& commands = list.Commands();
    // One background, four bubbles, three sparks and one line. Off, Hidden and Far away add
    // nothing: the first is disabled, the second sits under an inactive node, and the third at x =
    // 40 is outside the view.
    ASSERT_EQ(commands.size(), 1u + 4u + 3u + 1u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::RoundedRect);
    EXPECT_EQ(commands[0].color, Color::Hex(0x102030)) << "the camera's clear colour first";
    EXPECT_EQ(commands[0].rect.w, 1080);
    std::vector<Color> world;
    for (size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(commands[i].kind, DrawCommand::Kind::Circle);
        EXPECT_EQ(commands[i].shade, Shade::Glossy);
        world.push_back(commands[i].color);
    }
    // Order -1 comes first, then A and C, which share order 0 and follow the tree, then order 5. C
    // takes its place in the tree from its group, which was made after A.
    EXPECT_EQ(world, (std::vector<Color>{Color::Hex(0xBB0000), Color::Hex(0xAA0000), Color::Hex(0xCC0000),
                                         Color::Hex(0xDD0000)}));
    for (size_t i = 5; i <= 7; ++i) {
        EXPECT_EQ(commands[i].kind, DrawCommand::Kind::Circle);
        EXPECT_EQ(commands[i].shade, Shade::Glow);
    }
    EXPECT_EQ(commands[8].kind, DrawCommand::Kind::Line);
    EXPECT_EQ(commands[8].color, Color::Hex(0x00FF00));
    // Only renderers count here, not the sparks or the line.
    EXPECT_EQ(scene.System<RenderWorld>().LastDrawnRenderers(), 4);
}

TEST_F(RenderWorldTest, PlacesLooksInFramePixelsWithScaleAndTurn) {
    Scene scene("Pixels", [&](Scene& s) {
        AddCamera(s);
        Node& cell = s.CreateNode("Cell");
        cell.SetPosition({1, 2, 0});
        cell.SetLocalScale({0.5f, 0.5f, 1});
        cell.SetEulerAngles({0, 0, 30});
        cell.AddComponent<Renderer>(RendererDef{.Look = RenderLook::RoundedBox, .Size = {1, 2}, .CornerRadius = 0.2f});
        Node& bubble = s.CreateNode("Bubble");
        bubble.SetPosition({-1, -1, 0});
        bubble.AddComponent<Renderer>(RendererDef{.Look = RenderLook::Circle, .Outline = 0.05f});
    });
    scene.Build();
    DrawList list;
    scene.System<RenderWorld>().BuildWorld(scene, list);
    ASSERT_EQ(list.Commands().size(), 3u);
    const DrawCommand& box = list.Commands()[1];
    EXPECT_EQ(box.kind, DrawCommand::Kind::RoundedRect);
    // Centre (1, 2) is 192 px right of and 384 px above the frame's centre (540, 960).
    EXPECT_NEAR(box.rect.x + box.rect.w / 2, 732, 1e-3f);
    EXPECT_NEAR(box.rect.y + box.rect.h / 2, 576, 1e-3f);
    // Size times scale times 192 gives 1 * 0.5 * 192 = 96 across and 2 * 0.5 * 192 = 192 up. The
    // turn is carried apart in rotation, so it does not widen the rectangle.
    EXPECT_NEAR(box.rect.w, 96, 1e-3f);
    EXPECT_NEAR(box.rect.h, 192, 1e-3f);
    EXPECT_NEAR(box.radius, 0.2f * 0.5f * 192, 1e-3f);
    EXPECT_NEAR(box.rotation, -30, 1e-3f) << "counter-clockwise in the world is clockwise on screen";
    const DrawCommand& circle = list.Commands()[2];
    // A circle's rect holds the centre in x and y and the radius in w, unlike a box, whose x and y
    // are a corner. The centre (-1, -1) gives 540 - 192 = 348 and 960 + 192 = 1152, and the radius
    // is 0.5 * 192 = 96.
    EXPECT_NEAR(circle.rect.x, 348, 1e-3f);
    EXPECT_NEAR(circle.rect.y, 1152, 1e-3f);
    EXPECT_NEAR(circle.rect.w, 96, 1e-3f);
    EXPECT_NEAR(circle.outline, 0.05f * 192, 1e-3f);
}

TEST_F(RenderWorldTest, SharedMaterialsColourEveryUserAndOverridesWin) {
    MaterialPtr red = Material::Create("Red", Color::Hex(0xFF0000));
    Renderer* a = nullptr;
    Renderer* b = nullptr;
    Scene scene("Materials", [&](Scene& s) {
        AddCamera(s);
        a = s.CreateNode("A").AddComponent<Renderer>(RendererDef{.SharedMaterial = red});
        b = s.CreateNode("B").AddComponent<Renderer>(RendererDef{.SharedMaterial = red});
    });
    scene.Build();
    // The change comes after Build, so both renderers have to read the colour from the material
    // when asked and cannot keep the one they started with.
    red->SetMainColor(Color::Hex(0x00FF00));
    EXPECT_EQ(a->GetColor(), Color::Hex(0x00FF00));
    EXPECT_EQ(b->GetColor(), Color::Hex(0x00FF00));
    b->SetColor(Color::Hex(0x0000FF));
    EXPECT_EQ(b->GetColor(), Color::Hex(0x0000FF));
    EXPECT_EQ(red->MainColor(), Color::Hex(0x00FF00)) << "an override leaves the shared material alone";
    // Clearing brings back the material's colour as it is now, green, not the red it had when the
    // renderer was made.
    b->ClearColorOverride();
    EXPECT_EQ(b->GetColor(), Color::Hex(0x00FF00));

    // A copy shares the material, not a duplicate of it.
    Node& copy = Instantiate(a->GetNode(), nullptr);
    EXPECT_EQ(copy.GetComponent<Renderer>()->SharedMaterial(), red);
}

TEST_F(RenderWorldTest, SkyFogAndClearColourFollowTheRenderSettings) {
    Camera* camera = nullptr;
    Scene scene("Look", [&](Scene& s) {
        camera = &AddCamera(s);
        Node& far = s.CreateNode("Far");
        far.SetPosition({0, 0, 30}); // depth 40: halfway through the fog
        far.AddComponent<Renderer>(RendererDef{.ColorOverride = Color::Black()});
    });
    scene.Build();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::Hex(0xFFFFFF));
    // The camera is at z = -10, so the node at z = 30 gets a fog share of (40 - 20) / (60 - 20) =
    // 0.5. Black mixed halfway with white gives 0.5 in a channel, while alpha stays at 1.
    RenderSettings::SetFogDistances(20, 60);

    DrawList list;
    scene.System<RenderWorld>().BuildWorld(scene, list);
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_NEAR(list.Commands()[1].color.r, 0.5f, 1e-4f);
    EXPECT_EQ(list.Commands()[1].color.a, 1.0f);

    // Clearing with the sky but without a sky material falls back to the clear colour.
    camera->SetClearFlags(CameraClear::Sky);
    list.Clear();
    scene.System<RenderWorld>().BuildWorld(scene, list);
    EXPECT_EQ(list.Commands()[0].kind, DrawCommand::Kind::RoundedRect);

    MaterialPtr sky = Material::Create("Sky", Color::Hex(0x3070FF));
    sky->SetSecondColor(Color::Hex(0xFFD0A0));
    // The camera still clears with the sky, so setting the material is all it takes to turn the
    // background from a plain rectangle into a gradient.
    RenderSettings::SetSky(sky);
    list.Clear();
    scene.System<RenderWorld>().BuildWorld(scene, list);
    const DrawCommand& back = list.Commands()[0];
    EXPECT_EQ(back.kind, DrawCommand::Kind::Gradient);
    EXPECT_EQ(back.color, Color::Hex(0x3070FF));
    // The gradient's second colour travels in the command's outline colour field.
    EXPECT_EQ(back.outlineColor, Color::Hex(0xFFD0A0));
}

TEST_F(RenderWorldTest, AShrunkPreviewLineDrawsNothing) {
    LineRenderer* line = nullptr;
    Scene scene("Line", [&](Scene& s) {
        AddCamera(s);
        line = s.CreateNode("Preview").AddComponent<LineRenderer>(LineDef{.Start = {0, -4, 0}, .End = {0, -4, 0}});
    });
    scene.Build();
    DrawList list;
    scene.System<RenderWorld>().BuildWorld(scene, list);
    // Start and end coincide, so only the background is left in the list.
    EXPECT_EQ(list.Commands().size(), 1u);
    // Index 1 is the end of the line. It moves to 192 pixels right of and 576 pixels above the
    // frame's centre, and the line now has a length to draw.
    line->SetPosition(1, {1, 3, 0});
    list.Clear();
    scene.System<RenderWorld>().BuildWorld(scene, list);
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_NEAR(list.Commands()[1].x2, 540 + 192, 1e-3f);
    EXPECT_NEAR(list.Commands()[1].y2, 960 - 3 * 192, 1e-3f);
}

} // namespace

// Writes the name of its node into a shared journal when told it left the view.
class LeaveJournal : public Behaviour<LeaveJournal> {
public:
    std::vector<std::string>* journal = nullptr;
    // There is no null check, so journal has to be set before the first tick that could report a
    // leave. The vector is only borrowed and must outlive the scene; the tests declare it first,
    // so it is destroyed last.
    void OnBecameInvisible() override { journal->push_back(GetNode().Name()); }
};

TEST_F(RenderWorldTest, RenderersAddedSwitchedOffOrRemovedAreJudgedWhileSwitchedOnOnly) {
    std::vector<std::string> journal;
    Scene scene("View", [&](Scene& s) { AddCamera(s); });
    scene.Build();
    Node& board = scene.CreateNode("Board");
    board.SetPosition({0, 2, 0});
    board.SetLocalScale({2, 2, 1});
    auto add = [&](const char* name, Vector3 local, Node* parent) {
        Renderer* r = AddBubble(scene, name, {0, 0, 0}, Color::White(), 0, parent);
        // This replaces the world position given above. Under the board at (0, 2) with scale 2,
        // local (1, 0) lands at (2, 2); without a parent, local and world are the same.
        r->GetNode().SetLocalPosition(local);
        r->GetNode().AddComponent<LeaveJournal>()->journal = &journal;
        return r;
    };
    Renderer* a = add("A", {0, 0, 0}, &board);
    Renderer* b = add("B", {1, 0, 0}, &board);
    Renderer* off = add("Off", {-1, 0, 0}, &board);
    Renderer* gone = add("Gone", {0, 1, 0}, nullptr);
    RenderWorld& world = scene.System<RenderWorld>();
    scene.Tick(0.016f);
    EXPECT_EQ(world.LiveRenderers(), 4);
    EXPECT_TRUE(a->IsVisible() && b->IsVisible() && off->IsVisible() && gone->IsVisible());

    // Switched off, destroyed: out of the index, never told.
    off->SetEnabled(false);
    scene.Destroy(&gone->GetNode());
    scene.Tick(0.016f);
    // A and B are left; the disabled renderer and the destroyed one no longer count.
    EXPECT_EQ(world.LiveRenderers(), 2);
    // The board (scaled by 2) carries its bubbles out at the side: x = 9 + 2 * local x.
    board.SetPosition({9, 2, 0});
    // A is now at x = 9 and B at 11, with a radius of 1 from the board's scale, so both are past
    // the side edge at about 2.81.
    scene.Tick(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"})) << "told in tree order, off and gone not at all";

    // Switched on again out of view: judged afresh, it has to be seen before it can leave.
    journal.clear();
    // Off comes back at x = 9 - 2 = 7, still outside. It was seen earlier, but that verdict does
    // not survive being switched off, so there is nothing to report.
    off->SetEnabled(true);
    scene.Tick(0.016f);
    EXPECT_TRUE(journal.empty());
    board.SetPosition({0, 2, 0});
    scene.Tick(0.016f);
    EXPECT_TRUE(off->IsVisible());
    // A node switched off takes its renderers out; one added late is judged like the others.
    b->GetNode().SetActive(false);
    Renderer* late = add("Late", {0, -1, 0}, &board);
    // Made last but placed first, so that tree order and the order of adding would give different
    // journals.
    late->GetNode().SetAsFirstSibling();
    // Late has to be in view for this tick; otherwise the board's jump to y = 30 would not count
    // as leaving for it.
    scene.Tick(0.016f);
    EXPECT_EQ(world.LiveRenderers(), 3);
    board.SetPosition({0, 30, 0});
    scene.Tick(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Late", "A", "Off"}))
        << "tree order, not the order they were switched on";
    EXPECT_FALSE(late->IsVisible());
}

namespace {

TEST(RenderWorldOverlay, AMaterialsMarkIsDrawnOverEveryCircleAndBoxShowingIt) {
    Time::Reset();
    RenderSettings::Reset();
    MaterialPtr blue = Material::Create("Blue", Color::Hex(0x0000FF));
    Scene scene("Overlay", [&](Scene& s) {
        Node& cameraNode = s.CreateNode("Main Camera");
        cameraNode.SetTag("MainCamera");
        cameraNode.SetPosition({0, 0, -10});
        cameraNode.AddComponent<Camera>(CameraDef{.OrthographicSize = 5});
        Node& bubble = s.CreateNode("Bubble");
        bubble.SetPosition({1, 0, 0});
        bubble.AddComponent<Renderer>(RendererDef{.Look = RenderLook::Circle, .SharedMaterial = blue});
        s.CreateNode("Cell").AddComponent<Renderer>(
            RendererDef{.Look = RenderLook::RoundedBox, .Size = {1, 2}, .SharedMaterial = blue});
        s.CreateNode("Plain").AddComponent<Renderer>(RendererDef{.Look = RenderLook::Circle});
    });
    scene.Build();
    DrawList plain;
    scene.System<RenderWorld>().BuildWorld(scene, plain);
    ASSERT_EQ(plain.Commands().size(), 4u) << "no mark without an overlay";

    // The mark is set on the shared material after Build and still reaches both shapes that use
    // it. Plain has no shared material and gets no mark.
    blue->SetOverlay("Mark");
    blue->SetOverlayScale(0.5f);
    DrawList marked;
    scene.System<RenderWorld>().BuildWorld(scene, marked);
    // The four commands from before plus one mark for each blue shape: background, circle, mark,
    // box, mark, plain circle.
    ASSERT_EQ(marked.Commands().size(), 6u);
    const DrawCommand& mark = marked.Commands()[2];
    ASSERT_EQ(mark.kind, DrawCommand::Kind::Image);
    EXPECT_EQ(mark.text, "Mark");
    EXPECT_EQ(marked.Commands()[1].kind, DrawCommand::Kind::Circle) << "the mark follows its shape";
    // Half of the bubble's 192 px, centred on it (192 px right of the frame's centre).
    EXPECT_NEAR(mark.rect.w, 96, 1e-3f);
    // An image's rect starts at a corner, where a circle's holds the centre, so half the width is
    // added before comparing.
    EXPECT_NEAR(mark.rect.x + mark.rect.w / 2, 732, 1e-3f);
    EXPECT_NEAR(marked.Commands()[4].rect.w, 96, 1e-3f) << "the box's smaller side";
    EXPECT_EQ(marked.Commands()[4].kind, DrawCommand::Kind::Image);
}


// A renderer seen in view is judged again after whatever change takes it out: each change below
// (of its node, of a node above it, of its size or look, or of the camera alone) takes a bubble
// at the bottom edge out of the view, and the bubble is told.
struct LeavingChange {
    // Becomes part of the test's name in GoogleTest, so it has to be unique in the list and free
    // of spaces and punctuation.
    const char* name;
    // Receives all four things that a change may touch, so that one test body serves changes of a
    // node, a parent, a look or the camera.
    std::function<void(Node& holder, Node& bubble, Renderer& renderer, Node& camera)> apply;
};

class JudgedAgainTest : public RenderWorldTest, public ::testing::WithParamInterface<LeavingChange> {};

TEST_P(JudgedAgainTest, AChangeOfWhatARendererWasJudgedFromIsNoticed) {
    InvisibleCounter* counter = nullptr;
    Renderer* renderer = nullptr;
    Node* holder = nullptr;
    Node* camera = nullptr;
    Scene scene("View", [&](Scene& s) {
        camera = &AddCamera(s).GetNode();
        holder = &s.CreateNode("Holder");
        holder->SetPosition({0, -5.8f, 0});
        // Tall and narrow, just in view below the bottom edge (the view ends at y = -5): as a box
        // it reaches 1 unit up, as a circle 0.5.
        renderer = AddBubble(s, "Bubble", {0, -5.8f, 0}, Color::White(), 0, holder);
        renderer->SetLook(RenderLook::RoundedBox);
        // The top is now at -5.8 + 1 = -4.8, so only 0.2 units are in view, and halving the height
        // is enough to take the bubble out.
        renderer->SetSize({1, 2});
        counter = renderer->GetNode().AddComponent<InvisibleCounter>();
    });
    scene.Build();
    scene.Tick(0.016f);
    // Nothing changes in this second tick: the renderer stands still in view with its verdict
    // already made, which is the state the change below has to break.
    scene.Tick(0.016f);
    ASSERT_EQ(counter->count, 0);
    ASSERT_TRUE(renderer->IsVisible());

    GetParam().apply(*holder, renderer->GetNode(), *renderer, *camera);
    scene.Tick(0.016f);
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(renderer->IsVisible());
}

// Moving the bubble or its holder down by 1 puts the top at -5.8. Halving the upward reach, by the
// holder's scale, a quarter turn, the size or the circle look, puts it at -5.3; the scale does not
// shift the bubble, because it sits at the holder's origin. Moving the camera up by 2 leaves the
// bubble alone and raises the bottom edge to -3.
INSTANTIATE_TEST_SUITE_P(
    Changes, JudgedAgainTest,
    ::testing::Values(
        LeavingChange{"ItsNodeMoved", [](Node&, Node& bubble, Renderer&, Node&) { bubble.Translate({0, -1, 0}); }},
        LeavingChange{"ANodeAboveItMoved", [](Node& holder, Node&, Renderer&, Node&) { holder.Translate({0, -1, 0}); }},
        LeavingChange{"ANodeAboveItShrank",
                      [](Node& holder, Node&, Renderer&, Node&) { holder.SetLocalScale({0.5f, 0.5f, 1}); }},
        LeavingChange{"ItMovedToAnotherParent",
                      [](Node&, Node& bubble, Renderer&, Node&) {
                          Node& lower = bubble.GetScene()->CreateNode("Lower");
                          lower.SetPosition({0, -7, 0});
                          // With false the bubble keeps its local position, which is zero, and so
                          // drops to the new parent at y = -7. Keeping the world position would
                          // leave it in view.
                          bubble.SetParent(&lower, false);
                      }},
        LeavingChange{"ItTurnedOnItsSide",
                      [](Node&, Node& bubble, Renderer&, Node&) { bubble.SetEulerAngles({0, 0, 90}); }},
        LeavingChange{"ItShrank", [](Node&, Node&, Renderer& r, Node&) { r.SetSize({1, 1}); }},
        LeavingChange{"ItsLookChanged", [](Node&, Node&, Renderer& r, Node&) { r.SetLook(RenderLook::Circle); }},
        LeavingChange{"TheCameraMovedWhileItStoodStill",
                      [](Node&, Node&, Renderer&, Node& camera) { camera.Translate({0, 2, 0}); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Renderers of nodes that nothing on them hears leaving (scenery, most looks) are not judged:
// one becomes judged once a component that hears the notice joins its node.
TEST_F(RenderWorldTest, OnlyRenderersOfNodesThatHearTheNoticeAreJudged) {
    std::vector<std::string> journal;
    Scene scene("View", [&](Scene& s) { AddCamera(s); });
    scene.Build();
    Renderer* quiet = AddBubble(scene, "Quiet", {0, 0, 0}, Color::White(), 0, nullptr);
    scene.Tick(0.016f);
    // The bubble stands in the middle of the view, so false means here that it was not judged, not
    // that it is outside.
    EXPECT_FALSE(quiet->IsVisible()) << "judged though nothing hears it";
    quiet->GetNode().AddComponent<LeaveJournal>()->journal = &journal;
    // This tick has to see the bubble in view, or the move below would not count as leaving.
    scene.Tick(0.016f);
    EXPECT_TRUE(quiet->IsVisible());
    quiet->GetNode().SetPosition({40, 0, 0});
    scene.Tick(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Quiet"}));
}

// A node's renderers are judged while a component that hears the notice is on it: one removed
// takes that away, a copy of the node hears as its original does.
TEST_F(RenderWorldTest, ANodeHearsTheNoticeWhileAComponentThatHearsItIsOnIt) {
    std::vector<std::string> journal;
    Scene scene("View", [&](Scene& s) { AddCamera(s); });
    scene.Build();
    Renderer* heard = AddBubble(scene, "Heard", {0, 0, 0}, Color::White(), 0, nullptr);
    LeaveJournal* ear = heard->GetNode().AddComponent<LeaveJournal>();
    ear->journal = &journal;
    scene.Tick(0.016f);
    ASSERT_TRUE(heard->IsVisible());

    // Copied while the listener is still on the node, so the copy gets a listener of its own that
    // writes to the same journal.
    Node& copy = Instantiate(heard->GetNode(), nullptr, Vector3{1, 0, 0});
    // A name of its own lets the journal tell the copy from the original.
    copy.SetName("Copy");
    // Removed at the end of this frame: the next pass finds nothing on the node that hears.
    scene.Destroy(ear);
    scene.Tick(0.016f);
    scene.Tick(0.016f);
    EXPECT_FALSE(heard->IsVisible()) << "judged though nothing on it hears any longer";
    EXPECT_TRUE(copy.GetComponent<Renderer>()->IsVisible()) << "the copy's own listener hears";
    heard->GetNode().SetPosition({40, 0, 0});
    // Both nodes go out of view before the same tick, so the listener alone decides which name is
    // written.
    copy.SetPosition({-40, 0, 0});
    scene.Tick(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Copy"}));
}
