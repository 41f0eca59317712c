/*
 * Checks what Instantiate copies and which pointers it redirects, and how Event treats listeners
 * whose target has died. Part and Holder are the probes: Part counts its own Awake calls, and
 * Holder keeps several kinds of reference that its RemapReferences passes through the CloneMap.
 * The tests build a source node or template, copy it, then compare the copy's pointers, values and
 * wake counts with those of the source. Gatherer covers the order of waking, as its Awake depends
 * on the children being active already.
 */
#include <gtest/gtest.h>

#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"

using namespace Engine;

namespace {

class Part : public Behaviour<Part> {
public:
    // Both fields are copied with the component, so the wake count of a copy starts from the count
    // its source had.
    int Value = 0;
    int Awakes = 0;
    void Awake() override { ++Awakes; }
};

// Holds references into its own tree and one to the outside, like a shape and its cells.
class Holder : public Behaviour<Holder> {
public:
    Part* Inside = nullptr;
    Node* InsideNode = nullptr;
    Node* Outside = nullptr;
    std::vector<Part*> Parts;
    Event<> Clicked;
    int Clicks = 0;
    void OnClick() { ++Clicks; }
    // Pointers to something inside the copied tree are switched to its copy, while pointers to
    // something outside stay as they are. A field missing from this list would go on pointing into
    // the source.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(Inside);
        map.Remap(InsideNode);
        map.Remap(Outside);
        map.Remap(Parts);
        map.Remap(Clicked);
    }
};

TEST(InstantiateTest, CopyOfATemplatePointsIntoTheCopyAndKeepsOutsideReferences) {
    Scene scene("Test");
    scene.Build();
    Node& outside = scene.CreateNode("Outside");
    Node& tpl = scene.CreateTemplate("Shape");
    auto* holder = tpl.AddComponent<Holder>();
    Node& cell = tpl.AddChild("Cell");
    cell.SetTag("Block");
    cell.SetLocalPosition({1, 0, 0});
    auto* part = cell.AddComponent<Part>();
    part->Value = 7;
    holder->Inside = part;
    holder->InsideNode = &cell;
    holder->Outside = &outside;
    holder->Parts = {part};
    // The listener is bound to the template's own holder. Remapping Clicked has to bind it to the
    // copied holder, or invoking the copy's event would raise the count on the template.
    holder->Clicked.AddListener(holder, &Holder::OnClick);
    EXPECT_EQ(part->Awakes, 0); // templates are not live

    Node& copy = Instantiate(tpl, nullptr, {5, 5, 0});
    auto* h = copy.GetComponent<Holder>();
    ASSERT_NE(h, holder);
    Node* copiedCell = copy.Child(0);
    EXPECT_EQ(h->Inside, copiedCell->GetComponent<Part>());
    EXPECT_EQ(h->InsideNode, copiedCell);
    EXPECT_EQ(h->Outside, &outside);
    EXPECT_EQ(h->Parts[0], h->Inside);
    EXPECT_EQ(h->Inside->Value, 7);
    EXPECT_EQ(h->Inside->Awakes, 1);
    EXPECT_EQ(copiedCell->Tag(), "Block");
    // The copy is placed at x = 5 and the cell keeps its local x = 1, which gives 6 in the world.
    EXPECT_NEAR(copiedCell->Position().x, 6, 1e-5);
    h->Clicked.Invoke();
    EXPECT_EQ(h->Clicks, 1);
    EXPECT_EQ(holder->Clicks, 0);
}

TEST(InstantiateTest, CopyOfALiveNodeAndTheComponentForm) {
    Scene scene("Test");
    scene.Build();
    Node& live = scene.CreateNode("Live");
    auto* part = live.AddComponent<Part>();
    part->Value = 3;
    live.SetPosition({2, 0, 0});
    // Given a component, Instantiate copies the node that carries it and returns the matching
    // component of the copy.
    Part* copy = Instantiate(part, nullptr);
    ASSERT_NE(copy, part);
    EXPECT_EQ(copy->Value, 3);
    EXPECT_EQ(copy->Awakes, part->Awakes + 1); // its own Awake ran on top of the copied state
    EXPECT_NEAR(copy->GetNode().Position().x, 2, 1e-5);
    EXPECT_EQ(scene.FindAll<Part>().size(), 2u);
}

TEST(InstantiateTest, InactiveTemplateChildStaysAsleepUntilActivated) {
    Scene scene("Test");
    scene.Build();
    Node& tpl = scene.CreateTemplate("T");
    Node& off = tpl.AddChild("Off");
    off.AddComponent<Part>();
    off.SetActive(false);
    Node& copy = Instantiate(tpl, nullptr);
    // The root of the copy is live, but the child was copied with its inactive flag, so its Awake
    // is held back until the first activation.
    auto* p = copy.Child(0)->GetComponent<Part>();
    EXPECT_EQ(p->Awakes, 0);
    copy.Child(0)->SetActive(true);
    EXPECT_EQ(p->Awakes, 1);
}

// Looks for its parts in Awake, as a block shape gathers its cells.
class Gatherer : public Behaviour<Gatherer> {
public:
    size_t Found = 0;
    // The search passes over inactive nodes by default. It finds the three cells only if the whole
    // copy is active before the first Awake runs.
    void Awake() override { Found = GetNode().GetComponentsInChildren<Part>().size(); }
};

TEST(InstantiateTest, RootAwakeSeesTheCopiedChildrenActive) {
    Scene scene("Test");
    scene.Build();
    Node& tpl = scene.CreateTemplate("Shape");
    tpl.AddComponent<Gatherer>();
    for (int i = 0; i < 3; ++i) tpl.AddChild("Cell").AddComponent<Part>();
    Node& copy = Instantiate(tpl, nullptr);
    EXPECT_EQ(copy.GetComponent<Gatherer>()->Found, 3u);
}

TEST(EventTest, ListenersRunInOrderAndTargetsThatDiedAreSkipped) {
    Scene scene("Test");
    scene.Build();
    std::vector<int> calls;
    Event<bool> ev;
    ev.AddListener([&](bool b) { calls.push_back(b ? 1 : 0); });
    Node& n = scene.CreateNode("N");
    auto* h = n.AddComponent<Holder>();
    // This listener is tied to h, unlike the first one, so it drops out once h has been destroyed.
    ev.AddListener(h, [&](Holder*, bool) { calls.push_back(2); });
    ev.Invoke(true);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    Destroy(&n);
    // Destroy takes effect at the end of a frame, so a tick is needed before the target counts as
    // dead.
    scene.Tick(0.02f);
    calls.clear();
    ev.Invoke(false);
    EXPECT_EQ(calls, (std::vector<int>{0}));
}

} // namespace
