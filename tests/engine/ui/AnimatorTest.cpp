// Animator parameters and what the scene assembly binds to them.
#include "engine/ui/Animator.h"
#include "engine/core/Node.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// An Item whose tint follows Selected, with a child Check that is shown by Completed. heard
// collects what the Selected listener receives: 1 for true, 0 for false.
class AnimatorTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        item = &Box("Item", {.SizeDelta = {100, 100}});
        check = &Box("Check", {.SizeDelta = {20, 20}}, item);
        animator = item->AddComponent<Animator>();
        animator->AddBool("Selected");
        animator->AddBool("Completed");
        animator->AddTrigger("Click");
        animator->ShowWhen("Completed", check);
        animator->TintWhen("Selected", item->GetComponent<Image>(), Color::Hex(0xFFD000), Color::White());
        // Adding a listener does not call it with the current value: the first test expects {1,
        // 0}, with no leading 0.
        animator->OnParameter("Selected").AddListener([this](float v) { heard.push_back(v); });
    }
    // Durations in the tests are multiples of this 0.1 s step: a 0.4 s pulse takes four ticks, a
    // 0.2 s easing two.
    void Tick() { scene.Tick(0.1f); }
    Node* item = nullptr;
    Node* check = nullptr;
    Animator* animator = nullptr;
    std::vector<float> heard;
};

TEST_F(AnimatorTest, BooleansApplyTheirLookAtOnce) {
    EXPECT_FALSE(check->ActiveSelf()); // the default look once the animator runs
    animator->SetBool("Completed", true);
    EXPECT_TRUE(check->ActiveSelf());
    EXPECT_TRUE(animator->GetBool("Completed"));
    animator->SetBool(Animator::StringToHash("Selected"), true); // ids and names are the same parameter
    EXPECT_EQ(item->GetComponent<Image>()->GetColor(), Color::Hex(0xFFD000));
    animator->SetBool("Selected", true); // unchanged: no second notice
    animator->SetBool("Selected", false);
    EXPECT_EQ(heard, (std::vector<float>{1, 0}));
    EXPECT_EQ(item->GetComponent<Image>()->GetColor(), Color::White());
}

TEST_F(AnimatorTest, TriggersFireAtTheNextEvaluationUnlessReset) {
    int clicks = 0;
    animator->OnParameter("Click").AddListener([&](float) { ++clicks; });
    animator->SetTrigger("Click");
    EXPECT_TRUE(animator->GetBool("Click"));
    // Setting a trigger only stores it; the listener waits for the next tick, unlike a bool's,
    // which is called within SetBool.
    EXPECT_EQ(clicks, 0);
    Tick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(animator->GetBool("Click")); // consumed
    Tick();
    EXPECT_EQ(clicks, 1);
    animator->SetTrigger("Click");
    // The reset comes before any tick, so the pending trigger is dropped and the count stays at 1.
    animator->ResetTrigger("Click");
    Tick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatorTest, PulseSwellsAndReturnsToItsScale) {
    animator->PulseOn("Click", item, 1.5f, 0.4f);
    animator->SetTrigger("Click");
    Tick(); // fires
    Tick(); // a quarter in
    EXPECT_GT(item->LocalScale().x, 1.2f);
    animator->SetTrigger("Click"); // a pulse during a pulse starts over from the same scale
    // One tick fires the trigger, four play the 0.4 s pulse and one is spare. The exact comparison
    // with One fails if the restart takes the swollen scale, above 1.2 by then, as the scale to
    // return to.
    for (int i = 0; i < 6; ++i) Tick();
    EXPECT_EQ(item->LocalScale(), Vector3::One());
}

TEST_F(AnimatorTest, ScaleWhenEasesTowardsItsTarget) {
    animator->ScaleWhen("Selected", check, {2, 2, 1}, {1, 1, 1}, 0.2f);
    animator->SetBool("Selected", true);
    Tick();
    // Half of the 0.2 s has passed, so the scale is halfway from 1 to 2. No tick is spent on
    // firing, as a trigger would need.
    EXPECT_NEAR(check->LocalScale().x, 1.5f, 1e-4f);
    Tick();
    EXPECT_NEAR(check->LocalScale().x, 2, 1e-4f);
}

TEST_F(AnimatorTest, ParametersAreForgottenWhileDisabled) {
    animator->SetBool("Completed", true);
    animator->SetBool("Selected", true);
    // Deactivating the node drops the parameter values themselves, not just their look, so both
    // bindings start from false when it comes back.
    item->SetActive(false);
    EXPECT_FALSE(animator->GetBool("Completed"));
    item->SetActive(true);
    EXPECT_FALSE(check->ActiveSelf()); // shows the defaults again
    EXPECT_EQ(item->GetComponent<Image>()->GetColor(), Color::White());

    // A value set while off is shown when the animator comes on.
    animator->SetEnabled(false);
    // The value is stored but its binding is not applied until the animator is enabled. Values set
    // before switching off are lost; those set while off survive.
    animator->SetBool("Completed", true);
    EXPECT_FALSE(check->ActiveSelf());
    animator->SetEnabled(true);
    EXPECT_TRUE(check->ActiveSelf());
}

TEST_F(AnimatorTest, CopiesDriveTheirOwnChildren) {
    // The bindings name a node and an image of the original. In the copy they must point to its
    // own Check and Image, or setting the copy's parameters would change the original's look.
    Node& copy = Instantiate(*item, &Root());
    auto* copyAnimator = copy.GetComponent<Animator>();
    copyAnimator->SetBool("Completed", true);
    EXPECT_TRUE(copy.Find("Check")->ActiveSelf());
    EXPECT_FALSE(check->ActiveSelf());
    copyAnimator->SetBool("Selected", true);
    EXPECT_EQ(copy.GetComponent<Image>()->GetColor(), Color::Hex(0xFFD000));
    EXPECT_EQ(item->GetComponent<Image>()->GetColor(), Color::White());
}

TEST_F(AnimatorTest, UnknownParametersAreCreatedOnUse) {
    EXPECT_FALSE(animator->HasParameter("Aiming"));
    EXPECT_FALSE(animator->GetBool("Aiming"));
    animator->SetBool("Aiming", true);
    EXPECT_TRUE(animator->GetBool("Aiming"));
    animator->SetFloat("Speed", 2.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    // A name first met by a binding takes the type of its first use: here a trigger.
    int taps = 0;
    animator->OnParameter("Tap").AddListener([&](float) { ++taps; });
    // This first use makes Tap a trigger: the listener stays silent until the tick and the value
    // then falls back to false. A bool would have called it at once.
    animator->SetTrigger("Tap");
    EXPECT_EQ(taps, 0);
    Tick();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(animator->GetBool("Tap"));
}

} // namespace
