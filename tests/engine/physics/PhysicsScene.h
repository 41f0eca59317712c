#pragma once
// A small scene for physics tests: bubbles, walls, triggers and block pieces in a few lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace PhysicsTesting {

using namespace Engine;

inline constexpr int BoardLayer = 8;
inline constexpr int DropLayer = 9;
inline constexpr int ZoneLayer = 10;
inline constexpr int LimitLayer = 11;

/// One notice a node received.
struct Notice {
    std::string receiver;
    std::string other;     // the other collider's node
    std::string otherBody; // the other body's node (collisions only)
    bool trigger = false;
    int step = 0;
    Collision2D collision;
};

/// Writes every contact and trigger notice of its node into a shared journal.
class NoticeRecorder : public Behaviour<NoticeRecorder> {
public:
    std::vector<Notice>* Journal = nullptr;
    const int* StepCounter = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        Journal->push_back({GetNode().Name(), c.node->Name(), c.bodyNode->Name(), false, *StepCounter, c});
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        Journal->push_back({GetNode().Name(), other.GetNode().Name(), "", true, *StepCounter, {}});
    }
};

class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        scene = std::make_unique<Scene>("Physics");
        scene->Build();
    }

    PhysicsWorld& World() { return scene->System<PhysicsWorld>(); }

    /// A unit bubble: kinematic body (unless stated), circle of radius 0.5, tag "Bubble".
    Node& AddBubble(const std::string& name, Vector2 at, int layer = BoardLayer,
                    Rigidbody2DDef body = {.Type = RigidbodyType2D::Kinematic}) {
        Node& node = scene->CreateNode(name);
        node.SetTag("Bubble");
        node.SetLayer(layer);
        node.SetPosition(at);
        node.AddComponent<Rigidbody2D>(body);
        node.AddComponent<CircleCollider2D>(CircleCollider2DDef{.Radius = 0.5f});
        return node;
    }

    /// A box collider without a body: a static wall, or a trigger zone.
    Node& AddBox(const std::string& name, Vector2 center, Vector2 size, int layer, bool trigger = false,
                 const std::string& tag = "Untagged") {
        Node& node = scene->CreateNode(name);
        node.SetTag(tag);
        node.SetLayer(layer);
        node.SetPosition(center);
        node.AddComponent<BoxCollider2D>(BoxCollider2DDef{.Size = size, .IsTrigger = trigger});
        return node;
    }

    /// A block piece: a root with a dynamic body without gravity and one unit box cell per offset,
    /// each cell a child tagged "Block".
    Node& AddPiece(const std::string& name, Vector2 at, const std::vector<Vector2>& cells, int layer = 0) {
        Node& root = scene->CreateNode(name);
        root.SetPosition(at);
        root.SetLayer(layer);
        root.AddComponent<Rigidbody2D>(Rigidbody2DDef{.GravityScale = 0});
        for (size_t i = 0; i < cells.size(); ++i) {
            Node& cell = root.AddChild(name + ".cell" + std::to_string(i));
            cell.SetTag("Block");
            cell.SetLayer(layer);
            cell.SetLocalPosition(cells[i]);
            cell.AddComponent<BoxCollider2D>(BoxCollider2DDef{.Size = {1, 1}});
        }
        return root;
    }

    NoticeRecorder* Record(Node& node) {
        auto* r = node.AddComponent<NoticeRecorder>();
        r->Journal = &journal;
        r->StepCounter = &steps;
        return r;
    }

    /// Ticks whole fixed steps.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ++steps;
            scene->Tick(Time::FixedDelta());
        }
    }

    /// The notices one node received (optionally only of one step).
    std::vector<Notice> For(const std::string& receiver, int step = -1) const {
        std::vector<Notice> out;
        for (const Notice& n : journal)
            if (n.receiver == receiver && (step < 0 || n.step == step)) out.push_back(n);
        return out;
    }

    std::unique_ptr<Scene> scene;
    std::vector<Notice> journal;
    int steps = 0;
};

/// The name of a hit's node, or "" for a miss.
inline std::string NameOf(const RaycastHit2D& hit) { return hit ? hit.node->Name() : std::string(); }
inline std::string NameOf(const Collider2D* collider) { return collider ? collider->GetNode().Name() : std::string(); }

} // namespace PhysicsTesting
