// The character beside the launcher: its rig, the outfit, colour, hat and rocket it wears from
// the stored selection, where it stands, and how it moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene/ShopLook.h"
#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Settings.h"
#include "game/flow/GameManager.h"
#include "game/presentation/CharacterMotion.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Helper::CharacterMood;
using Helper::CharacterMotion;

// Searches depth first, starting with the root itself, and returns the first node of that name, or
// null when there is none.
Engine::Node* FindUnder(Engine::Node& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (Engine::Node* child : root.Children())
        if (Engine::Node* found = FindUnder(*child, name)) return found;
    return nullptr;
}

// Start is a separate call and not part of the set-up, so that a test can store its selection
// before the session reads it. The session is declared after the environment and is therefore
// destroyed before it.
class CharacterSceneTest : public testing::Test {
protected:
    void Start(int seed = 3) {
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), 540, 960, seed, false);
        AppTest::Frames(*session, 2);
    }
    CharacterMotion& Motion() const { return *session->Parts().Character; }
    Engine::Node& Root() const { return Motion().GetNode(); }
    Engine::Node& Bone(const char* name) const {
        // The rig's bones carry this prefix, so the tests can use the short names.
        Engine::Node* bone = FindUnder(Root(), std::string("mixamorig:") + name);
        EXPECT_NE(bone, nullptr) << name;
        // A missing bone is recorded as a failure, and the root stands in for it, so that the test
        // can go on without a null reference.
        return bone ? *bone : Root();
    }
    Engine::Renderer& Look(const char* bone, const char* part) const {
        // The part must be found under the bone and must have a renderer; neither is checked here.
        return *Bone(bone).Find(part)->GetComponent<Engine::Renderer>();
    }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

// An empty parent means that the bone hangs from the character's root.
struct BoneCase {
    const char* bone;
    const char* parent;
};

class CharacterRig : public CharacterSceneTest, public testing::WithParamInterface<BoneCase> {};

// The eleven bones under their ragdoll names, the pelvis the root's first child.
TEST_P(CharacterRig, EachBoneHangsFromItsParent) {
    Start();
    const BoneCase& c = GetParam();
    Engine::Node& bone = Bone(c.bone);
    if (std::string(c.parent).empty()) {
        EXPECT_EQ(bone.Parent(), &Root());
        // The pelvis must also come first among the root's children, not just be one of them.
        EXPECT_EQ(Root().Child(0), &bone);
    } else {
        // Compares the nodes themselves, so a second bone with the parent's name elsewhere in the
        // rig would not pass.
        EXPECT_EQ(bone.Parent(), &Bone(c.parent));
    }
}

INSTANTIATE_TEST_SUITE_P(Bones, CharacterRig,
                         testing::Values(BoneCase{"Hips", ""}, BoneCase{"Spine", "Hips"}, BoneCase{"Head", "Spine"},
                                         BoneCase{"LeftArm", "Spine"}, BoneCase{"LeftForeArm", "LeftArm"},
                                         BoneCase{"RightArm", "Spine"}, BoneCase{"RightForeArm", "RightArm"},
                                         BoneCase{"LeftUpLeg", "Hips"}, BoneCase{"LeftLeg", "LeftUpLeg"},
                                         BoneCase{"RightUpLeg", "Hips"}, BoneCase{"RightLeg", "RightUpLeg"}),
                         [](const auto& info) { return std::string(info.param.bone); });

// The selection as stored: each number is an index that ShopLook turns into a picture or a colour.
struct Wearing {
    int outfit, color, hat, rocket;
};

class CharacterDress : public CharacterSceneTest, public testing::WithParamInterface<Wearing> {};

TEST_P(CharacterDress, WearsTheStoredSelectionAtSceneLoad) {
    const Wearing& c = GetParam();
    // All four settings must be stored before Start, because the test is about what the scene puts
    // on while it loads.
    Engine::Settings::SetInt("Outfit", c.outfit);
    Engine::Settings::SetInt("Color", c.color);
    Engine::Settings::SetInt("Hat", c.hat);
    Engine::Settings::SetInt("Rocket", c.rocket);
    Start();
    // One piece of cloth each from the trunk, an arm, an upper leg and a lower leg; all must share
    // the same pattern and colour.
    for (auto [bone, part] :
         {std::pair{"Spine", "Torso"}, {"LeftArm", "Sleeve"}, {"RightUpLeg", "Thigh"}, {"LeftLeg", "Shin"}}) {
        SCOPED_TRACE(part);
        const Engine::Renderer& cloth = Look(bone, part);
        ASSERT_TRUE(cloth.SharedMaterial());
        EXPECT_EQ(cloth.PictureName(), ShopLook::PatternPicture(c.outfit));
        EXPECT_EQ(cloth.GetColor(), ShopLook::SkinColor(c.color));
    }
    const Engine::Renderer& hat = Look("Head", "Hat");
    EXPECT_TRUE(hat.Enabled());
    EXPECT_EQ(hat.PictureName(), ShopLook::HatPicture(c.hat));
    Engine::Node& launcher = session->Parts().Launcher->GetNode();
    // The rocket selection shows on the launcher and not on the character: it colours the base and
    // the halo.
    EXPECT_EQ(launcher.Find("Base")->GetComponent<Engine::Renderer>()->GetColor(), ShopLook::RocketBase(c.rocket));
    EXPECT_EQ(launcher.Find("Halo")->GetComponent<Engine::Renderer>()->GetColor(), ShopLook::RocketGlow(c.rocket));
}

// Outfit 3 with colour 5 and hat 1 would show up settings read in each other's place, which the
// case of all zeros cannot.
INSTANTIATE_TEST_SUITE_P(Stored, CharacterDress,
                         testing::Values(Wearing{0, 0, 0, 0}, Wearing{1, 1, 2, 1}, Wearing{5, 3, 5, 4},
                                         Wearing{3, 5, 1, 5}));

// Whole inside the view, left of the board and above the booster bar, at any window shape.
TEST_F(CharacterSceneTest, StandsInsideTheScreenBesideTheBoard) {
    Start();
    // Width over height is about 0.56, 0.43 and 0.75, so both a narrower and a wider window than
    // the first are tried.
    for (auto [w, h] : {std::pair{540, 960}, {450, 1050}, {720, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        session->SetFrameSize(w, h);
        AppTest::Frames(*session, 2);
        // Read again for each size, after two frames at that size, because the visible world
        // changes with the window's shape.
        const Engine::WorldRect view = session->Parts().Camera->ViewRect();
        for (Engine::Renderer* part : Root().GetComponentsInChildren<Engine::Renderer>()) {
            // Bounds are in world units, like the view, so the same limits hold at every window
            // size.
            const Engine::WorldRect r = part->Bounds();
            EXPECT_GE(r.min.x, view.min.x) << part->GetNode().Name();
            EXPECT_LE(r.max.y, view.max.y) << part->GetNode().Name();
            // The board's left edge is at x = -4, so this keeps a gap of at least 0.05.
            EXPECT_LT(r.max.x, -4.05f) << part->GetNode().Name() << " reaches the board";
            EXPECT_GT(r.min.y, -9.15f) << part->GetNode().Name() << " reaches the booster bar";
        }
    }
}

// A drawn frame shows the character: the outfit's colour fills its torso's place.
TEST_F(CharacterSceneTest, AScreenshotShowsTheCharacterInItsColour) {
    Engine::Settings::SetInt("Color", 1);
    Start();
    // Play hides the start screen that dims the level.
    AppTest::Tap(*session, *session->Parts().StartOverlay);
    // Lets the start screen go before the frame is drawn, since its dimming would change the
    // colour that is measured.
    AppTest::Frames(*session, 10);
    // Has the size of the session's frame, so a screen point from the camera can be used as a
    // pixel position.
    Engine::SdlHeadlessTarget frame(540, 960);
    ASSERT_TRUE(frame.Valid());
    Engine::DrawList list;
    session->BuildFrame(list);
    frame.Draw(list);
    const Engine::Vector3 torso = Look("Spine", "Torso").GetNode().Position();
    const Engine::Vector3 pixel = session->Parts().Camera->WorldToScreenPoint(torso);
    // Screen points count y from the bottom and pixel rows count from the top: a y of 400 is row
    // 960 - 1 - 400 = 559.
    const Engine::Color shown = frame.PixelAt(static_cast<int>(pixel.x), 960 - 1 - static_cast<int>(pixel.y));
    const Engine::Color coral = ShopLook::SkinColor(1);
    EXPECT_NEAR(shown.r, coral.r, 0.15f);
    EXPECT_NEAR(shown.g, coral.g, 0.25f);
    EXPECT_NEAR(shown.b, coral.b, 0.25f);
}

TEST_F(CharacterSceneTest, BreathesWhileIdle) {
    Start();
    Engine::Node& spine = Bone("Spine");
    // Starting values beyond any expected scale, so that the first frame replaces both.
    float low = 10, high = 0;
    // At 60 frames a second this watches a little over three seconds of breathing.
    for (int i = 0; i < 200; ++i) {
        AppTest::Frames(*session, 1);
        low = std::min(low, spine.LocalScale().y);
        high = std::max(high, spine.LocalScale().y);
    }
    EXPECT_EQ(Motion().Mood(), CharacterMood::Idle);
    // The spine's height must swing by more than 0.02 between its lowest and highest scale; a
    // still figure would give 0.
    EXPECT_GT(high - low, 0.02f);
}

TEST_F(CharacterSceneTest, CheersAWinWithArmsUpAndHops) {
    Start();
    // Taken before the event, as the height from which the hop is measured.
    const float hipsAtRest = Bone("Hips").LocalPosition().y;
    // Raises the level's own event directly, so no level has to be won first.
    session->Parts().Manager->_onLevelComplete.Invoke();
    float highest = hipsAtRest;
    for (int i = 0; i < 40; ++i) {
        AppTest::Frames(*session, 1);
        // Keeps the highest point of the 40 frames, because the hips come down again after a hop
        // and the last frame alone could miss it.
        highest = std::max(highest, Bone("Hips").LocalPosition().y);
    }
    EXPECT_EQ(Motion().Mood(), CharacterMood::Cheer);
    EXPECT_GT(highest - hipsAtRest, 0.15f);
    // The hands above the shoulders.
    EXPECT_GT(Bone("LeftForeArm").Position().y, Bone("LeftArm").Position().y);
    // Both arms are checked, so a cheer that raises only one of them fails.
    EXPECT_GT(Bone("RightForeArm").Position().y, Bone("RightArm").Position().y);
}

TEST_F(CharacterSceneTest, SlumpsAtALossHeadDown) {
    Start();
    // A world position, so it also takes in any movement of the spine and hips from which the head
    // hangs.
    const float headAtRest = Bone("Head").Position().y;
    session->Parts().Manager->_onLevelFail.Invoke();
    // Half a second for the pose to settle before it is measured.
    AppTest::Frames(*session, 30);
    EXPECT_EQ(Motion().Mood(), CharacterMood::Slump);
    // The head must sink by more than 0.08, so a drop of only 0.05 would not count as a slump.
    EXPECT_LT(Bone("Head").Position().y, headAtRest - 0.08f);
    EXPECT_LT(Bone("LeftForeArm").Position().y, Bone("LeftArm").Position().y) << "arms hang";
}

} // namespace
