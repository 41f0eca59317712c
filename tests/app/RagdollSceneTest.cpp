// The character's ragdoll in the game scene: hidden while playing, swapped in and thrown at a
// lost level (not at a won one), dressed as the character, gone from view before the recap's
// buttons are used, and the normal character back after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/scene/RagdollStage.h"
#include "app/scene/ShopLook.h"
#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/presentation/CharacterMotion.h"
#include "game/presentation/Ragdoll.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

constexpr int Width = 540, Height = 960;

class RagdollSceneTest : public testing::Test {
protected:
    void Start() {
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), Width, Height, 5, false);
        AppTest::Frames(*session, 2);
        AppTest::Tap(*session, *session->Parts().StartOverlay);
        AppTest::Frames(*session, 10);
    }
    Engine::Node& Character() const { return session->Parts().Character->GetNode(); }
    Engine::Node& Ragdoll() const { return session->Parts().Ragdoll->GetNode(); }
    Engine::Renderer& Look(Engine::Node& root, const char* part) const {
        for (Engine::Renderer* r : root.GetComponentsInChildren<Engine::Renderer>(true))
            if (r->GetNode().Name() == part) return *r;
        ADD_FAILURE() << "no " << part;
        return *root.GetComponentInChildren<Engine::Renderer>(true);
    }
    /// Steps frames until the ragdoll shows (at most seconds); returns the frames stepped.
    int UntilShown(float seconds) {
        int frames = 0;
        while (!Ragdoll().ActiveSelf() && frames < seconds * 60) {
            AppTest::Frames(*session, 1);
            ++frames;
        }
        return frames;
    }
    /// Whether every part of the ragdoll is below the view or every body lies still.
    bool GoneOrAtRest() const {
        const Engine::WorldRect view = session->Parts().Camera->ViewRect();
        bool below = true, still = true;
        for (Engine::Renderer* r : Ragdoll().GetComponentsInChildren<Engine::Renderer>())
            if (r->Bounds().max.y >= view.min.y) below = false;
        for (Engine::Rigidbody3D* body : Ragdoll().GetComponentsInChildren<Engine::Rigidbody3D>())
            if (!body->IsSleeping()) still = false;
        return below || still;
    }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

TEST_F(RagdollSceneTest, HiddenWhilePlayingAndAfterAWin) {
    Start();
    EXPECT_FALSE(Ragdoll().ActiveSelf());
    EXPECT_TRUE(Character().ActiveSelf());
    EXPECT_EQ(Ragdoll().GetComponentsInChildren<Engine::Rigidbody3D>(true).size(), 11u) << "built with the scene";
    session->Parts().Manager->Finish(true);
    AppTest::Frames(*session, 180);
    EXPECT_FALSE(Ragdoll().ActiveSelf());
    EXPECT_TRUE(Character().ActiveSelf());
}

TEST_F(RagdollSceneTest, ALostLevelThrowsTheRagdollInTheCharactersClothesOutOfTheWay) {
    Engine::Settings::SetInt("Outfit", 2);
    Engine::Settings::SetInt("Color", 3);
    Engine::Settings::SetInt("Hat", 4);
    Start();
    const Engine::Vector3 standing = Character().Position();
    session->Parts().Manager->Finish(false);
    UntilShown(2);
    ASSERT_TRUE(Ragdoll().ActiveSelf());
    EXPECT_FALSE(Character().ActiveSelf());
    for (const char* part : {"Torso", "Sleeve", "Thigh", "Hat"}) {
        SCOPED_TRACE(part);
        const Engine::Renderer& mine = Look(Ragdoll(), part);
        const Engine::Renderer& theirs = Look(Character(), part);
        EXPECT_EQ(mine.PictureName(), theirs.PictureName());
        EXPECT_EQ(mine.GetColor(), theirs.GetColor());
        EXPECT_EQ(mine.Enabled(), theirs.Enabled());
    }
    EXPECT_EQ(Look(Ragdoll(), "Torso").GetColor(), ShopLook::SkinColor(3));

    // Thrown up and away from where the character stood, then out of view or at rest in about
    // two seconds.
    AppTest::Frames(*session, 15);
    EXPECT_GT(Ragdoll().Child(0)->Position().y, standing.y + 0.5f) << "thrown upwards";
    int frames = 0;
    while (!GoneOrAtRest() && frames < 150) {
        AppTest::Frames(*session, 1);
        ++frames;
    }
    EXPECT_TRUE(GoneOrAtRest()) << "still in view and moving after " << (frames + 15) / 60.0f << " s";

    // The recap's restart button takes the press and brings the character back.
    const int builds = session->Scene().BuildCount();
    for (int i = 0; i < 600 && !session->Parts().RecapButtons->ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
    ASSERT_TRUE(session->Parts().RetryButton->GetNode().ActiveInHierarchy());
    AppTest::Tap(*session, session->Parts().RetryButton->GetNode());
    EXPECT_EQ(session->Scene().BuildCount(), builds + 1);
    EXPECT_TRUE(Character().ActiveSelf());
    EXPECT_FALSE(Ragdoll().ActiveSelf());
}

// A frame drawn mid-fall shows the ragdoll's clothes where its torso is now, turned with it.
TEST_F(RagdollSceneTest, AScreenshotMidFallShowsTheRagdoll) {
    Engine::Settings::SetInt("Color", 1);
    Engine::Settings::SetInt("Level", 2); // past the first level's aiming hint
    Start();
    session->Parts().Manager->Finish(false);
    UntilShown(2);
    ASSERT_TRUE(Ragdoll().ActiveSelf());
    AppTest::Frames(*session, 20);
    Engine::SdlHeadlessTarget frame(Width, Height);
    ASSERT_TRUE(frame.Valid());
    Engine::DrawList list;
    session->BuildFrame(list);
    frame.Draw(list);
    const std::filesystem::path folder = std::filesystem::path(POPGRID_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    frame.SavePng((folder / "ragdoll-mid-fall.png").string());

    const Engine::Camera& camera = *session->Parts().Camera;
    auto shownAt = [&](Engine::Vector3 world) {
        const Engine::Vector3 pixel = camera.WorldToScreenPoint(world);
        return frame.PixelAt(static_cast<int>(pixel.x), Height - 1 - static_cast<int>(pixel.y));
    };
    const Engine::Color coral = ShopLook::SkinColor(1);
    const Engine::Color torso = shownAt(Look(Ragdoll(), "Torso").GetNode().Position());
    EXPECT_NEAR(torso.r, coral.r, 0.15f);
    EXPECT_NEAR(torso.g, coral.g, 0.25f);
    EXPECT_NEAR(torso.b, coral.b, 0.25f);
    const Engine::Color face = shownAt(Look(Ragdoll(), "Face").GetNode().Position());
    EXPECT_GT(face.r, 0.8f) << "the face in its skin tone";
    // Where the character stood, its torso is not drawn any more.
    const Engine::Color left = shownAt(Look(Character(), "Torso").GetNode().Position());
    EXPECT_GT(std::fabs(left.r - coral.r) + std::fabs(left.g - coral.g) + std::fabs(left.b - coral.b), 0.2f);
}

struct DepthCase {
    const char* what;
    float nearZ, farZ;       // of the two parts
    int nearOrder, farOrder; // as authored
    bool nearOnTop;
};

// Parts nearer the camera (smaller z) draw over those further away; at one depth the authored
// order holds.
TEST(RagdollDepthTest, NearerPartsDrawOverFurtherOnes) {
    const DepthCase cases[] = {
        {"nearer, authored below", -0.5f, 0.5f, 4, 9, true},
        {"further, authored above", 0.5f, -0.5f, 9, 4, false},
        {"the same depth keeps the authored order", 0, 0, 7, 8, false},
        {"a hair nearer does not beat the authored order", -0.001f, 0, 7, 8, false},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Scene scene("Depth");
        scene.Build();
        Engine::Node& root = scene.CreateNode("Rig");
        auto part = [&](float z, int order) {
            Engine::Node& node = scene.CreateNode("Part", &root);
            node.SetPosition({0, 0, z});
            return node.AddComponent<Engine::Renderer>(Engine::RendererDef{.SortingOrder = order});
        };
        Engine::Renderer* nearPart = part(c.nearZ, c.nearOrder);
        Engine::Renderer* farPart = part(c.farZ, c.farOrder);
        root.AddComponent<RagdollDepth>();
        scene.Tick(1.0f / 60);
        EXPECT_EQ(nearPart->SortingOrder() > farPart->SortingOrder(), c.nearOnTop);
    }
}

} // namespace
