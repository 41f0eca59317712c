/*
 * Checks how a level gets its look: which world is shown, what that world does to sky, fog and
 * materials, how mesh slots get materials, how a wall scrolls and how children are lined up. The
 * tests build small scenes in code, set the components' fields inside the builder, then run them
 * through Build, Tick or a direct call. Chance is mostly controlled by queuing draws in
 * Engine::Random before the code that uses them, and the number left over shows whether a decision
 * was made at all. The world choice lives in static fields of WorldRandomizer and so outlives a
 * scene, which lets a test play several levels in a row but makes resetting between tests
 * necessary.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "game/economy/GameData.h"
#include "game/presentation/MaterialRandomizer.h"
#include "game/presentation/ObjectLiner.h"
#include "game/presentation/WallManager.h"
#include "game/presentation/WorldDefinition.h"
#include "game/presentation/WorldRandomizer.h"
#include "tests/support/GameTestEnvironment.h"

using Engine::Node;
using Helper::WorldRandomizer;
using Vantorel::Scripts::GameData;

namespace {

// The run-wide world choice and the render settings, fresh for each test and put back after.
class WorldLookTest : public testing::Test {
protected:
    // The statics are reset on both sides of a test, so neither an earlier test nor a later one
    // sees its world or its sky.
    WorldLookTest() {
        WorldRandomizer::Reset();
        Engine::RenderSettings::Reset();
    }
    ~WorldLookTest() override {
        WorldRandomizer::Reset();
        Engine::RenderSettings::Reset();
    }
    // As a member it is constructed before the constructor's body and destroyed after the
    // destructor's, so both pairs of resets run while the environment exists.
    TestSupport::GameTestEnvironment _env;
};

// One level of a run: the stored level is set, the scene (a camera and `worlds` worlds under a
// randomizer) is built as a reload builds it, with the draws scripted. Returns the world shown.
class WorldRun : public WorldLookTest {
protected:
    int PlayLevel(int level, std::initializer_list<double> draws, int worlds = 4, int minLevel = 0) {
        GameData::Level(level);
        // Draws left by an earlier level are dropped first, so ScriptedRemaining afterwards counts
        // this level's draws alone.
        Engine::Random::ClearScript();
        Engine::Random::Script(draws);
        // The builder captures the parameters by reference, so it has to run before this method
        // returns. The scene of the level before is released by this assignment, while the static
        // world choice carries over.
        _scene = std::make_unique<Engine::Scene>("Worlds", [&](Engine::Scene& s) {
            Node& eye = s.CreateNode("Camera");
            eye.SetTag("MainCamera");
            eye.AddComponent<Engine::Camera>();
            Node& root = s.CreateNode("Worlds");
            for (int i = 0; i < worlds; ++i) {
                Node& world = s.CreateNode("World " + std::to_string(i), &root);
                // Only world 0 starts active, so any other world seen active was switched on by
                // the randomizer.
                world.SetActive(i == 0);
                // The red channel carries the world's index (world 2 gets 0.2), so the fog colour
                // tells which world applied its look.
                world.AddComponent<Helper::WorldDefinition>()->_skyFog =
                    Engine::Color{0.1f * static_cast<float>(i), 0, 0, 1};
            }
            root.AddComponentWith<WorldRandomizer>([&](WorldRandomizer& r) {
                r._changeMinLevel = minLevel;
                // A quarter and its multiples are exact in binary, so the running sums 0.5, 0.75
                // and 1 carry no rounding and a draw can be placed exactly at the chance.
                r._changeRatio = 0.25f;
            });
        });
        _scene->Build();
        // Read after Build, because the choice is made while the scene is built.
        return WorldRandomizer::_worldIndex;
    }
    std::string Actives() {
        std::string s;
        // Child 1 is the "Worlds" node, since the camera is created before it. The result has one
        // letter per world in index order, such as "FTFF" when world 1 is shown.
        for (Node* world : _scene->Root().Child(1)->Children()) s += world->ActiveSelf() ? 'T' : 'F';
        return s;
    }
    std::unique_ptr<Engine::Scene> _scene;
};

// A draw just above the chance keeps the world; a draw at the chance changes it (v is drawn in
// [0, 1] and the world stays only while the chance is below it).
struct ChanceCase {
    const char* name;
    std::vector<bool> changedBefore; // the levels before, in order: whether each changed
    double chance;
};

class WorldChance : public WorldRun, public testing::WithParamInterface<ChanceCase> {};

TEST_P(WorldChance, GrowsByTheRatioEveryLevelWithoutAChange) {
    const ChanceCase& c = GetParam();
    // The test's own model of the chance, kept in step with the levels it plays. For {false, true}
    // it starts at 0.25, grows to 0.5 after the kept level, and falls back to 0.25 after the
    // change, which is what level 3 must then use.
    double chance = 0.25;
    int level = 1;
    for (bool changed : c.changedBefore) {
        // A change draws its step too (the first step).
        if (changed)
            PlayLevel(level, {chance, 0});
        else
            PlayLevel(level, {chance + 0.01});
        chance = changed ? 0.25 : chance + 0.25;
        ++level;
    }
    // Checks the table against the model, so a wrong expected chance in a case stops the test here
    // instead of looking like a fault in the randomizer.
    ASSERT_DOUBLE_EQ(chance, c.chance);
    // The state before the decisive level is saved so that the same level can be played twice,
    // once with each draw.
    const int before = WorldRandomizer::_worldIndex;
    const float ratio = WorldRandomizer::_worldRatio;
    const int worldLevel = WorldRandomizer::_worldLevel;

    // At a chance of 1 no draw in [0, 1] lies above it, so that case can only check the change.
    if (c.chance < 1) {
        EXPECT_EQ(PlayLevel(level, {c.chance + 0.001}), before) << "a draw above the chance keeps the world";
        // All three statics go back together. With the level left as played, the second call would
        // count as a restart of the same level and keep its world without drawing.
        WorldRandomizer::_worldIndex = before;
        WorldRandomizer::_worldRatio = ratio;
        WorldRandomizer::_worldLevel = worldLevel;
    }
    EXPECT_NE(PlayLevel(level, {c.chance, 0}), before) << "a draw at the chance changes the world";
    // A change clears the accumulated ratio, which is why the chance starts again from a single
    // step of 0.25 on the next level.
    EXPECT_EQ(WorldRandomizer::_worldRatio, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldChance,
                         testing::Values(ChanceCase{"FirstLevel", {}, 0.25}, ChanceCase{"SecondLevel", {false}, 0.5},
                                         ChanceCase{"ThirdLevel", {false, false}, 0.75},
                                         ChanceCase{"FourthLevel", {false, false, false}, 1.0},
                                         ChanceCase{"AfterAChange", {false, true}, 0.25},
                                         ChanceCase{"SecondAfterAChange", {true, false}, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Levels that never decide: below the first level of change, and level 0 of a new run.
struct StillCase {
    const char* name;
    int level;
    int minLevel;
    bool changes;
};

class WorldStill : public WorldRun, public testing::WithParamInterface<StillCase> {};

TEST_P(WorldStill, ChangesOnlyFromTheFirstLevelOfChange) {
    const StillCase& c = GetParam();
    // A draw of 0 is at or below any chance, so the world would change if the level decided at
    // all. World 0 as the result therefore means that no decision took place.
    const int world = PlayLevel(c.level, {0, 0}, 4, c.minLevel);
    EXPECT_EQ(world != 0, c.changes);
    // A change uses both draws, one for the chance and one for the step. Both remaining shows that
    // the level was ruled out before the chance was drawn.
    EXPECT_EQ(Engine::Random::ScriptedRemaining(), c.changes ? 0 : 2) << "nothing is drawn for a level that keeps";
}

// With a first level of 3, level 2 keeps its world while 3 and 4 may change it, so the bound is
// inclusive. Level 0 keeps its world even when the first level is 0.
INSTANTIATE_TEST_SUITE_P(Levels, WorldStill,
                         testing::Values(StillCase{"LevelZeroOfANewRun", 0, 0, false},
                                         StillCase{"BelowTheFirstLevel", 2, 3, false},
                                         StillCase{"AtTheFirstLevel", 3, 3, true},
                                         StillCase{"AboveTheFirstLevel", 4, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldRun, ARestartKeepsItsWorld) {
    const int changed = PlayLevel(3, {0, 0});
    ASSERT_NE(changed, 0);
    // Playing the same level number again counts as a restart. The draws of 0 would force a
    // change, yet the world stays and both draws are left over.
    EXPECT_EQ(PlayLevel(3, {0, 0}), changed);
    EXPECT_EQ(Engine::Random::ScriptedRemaining(), 2);
    EXPECT_EQ(Actives(), changed == 1 ? "FTFF" : changed == 2 ? "FFTF" : "FFFT");
}

// From world 1 of four the step is 1 or 2: worlds 2 or 3, never 1 or the one before it.
struct StepCase {
    // The second draw, which selects the step: below 0.5 gives a step of 1, from 0.5 up gives 2.
    double unit;
    int world;
};

class WorldStep : public WorldRun, public testing::WithParamInterface<StepCase> {};

TEST_P(WorldStep, NeverTheCurrentNorThePreviousWorld) {
    WorldRandomizer::_worldIndex = 1;
    // The first draw of 0 forces the change, so the second alone decides where it leads.
    EXPECT_EQ(PlayLevel(5, {0, GetParam().unit}), GetParam().world);
    EXPECT_EQ(Actives(), GetParam().world == 2 ? "FFTF" : "FFFT");
}

// The values sit on the edges of the two halves. A draw of exactly 1 must still give step 2,
// because a step of 3 from world 1 would wrap round to world 0.
INSTANTIATE_TEST_SUITE_P(FromWorldOne, WorldStep,
                         testing::Values(StepCase{0, 2}, StepCase{0.49, 2}, StepCase{0.5, 3}, StepCase{1, 3}));

TEST_F(WorldRun, ShowsTheChosenWorldAndLogsIt) {
    // Capturing starts before the level is built, since the line is logged during the build.
    Engine::LogCapture log;
    WorldRandomizer::_worldIndex = 2;
    // Level 0 makes no decision, so the index set above is shown as it is and no draws are needed.
    PlayLevel(0, {});
    EXPECT_EQ(Actives(), "FFTF");
    EXPECT_EQ(log.Count("World #2"), 1);
    EXPECT_EQ(Engine::RenderSettings::FogColor(), (Engine::Color{0.2f, 0, 0, 1})) << "world 2 set the fog";
}

// A world's sky: a sky material draws its gradient, none clears the frame to the fog colour.
struct SkyCase {
    const char* name;
    bool withSky;
};

class WorldSky : public WorldLookTest, public testing::WithParamInterface<SkyCase> {};

TEST_P(WorldSky, ClearsWithTheSkyOrTheFog) {
    const Engine::Color fog = Engine::Color::Hex(0x335577);
    const Engine::MaterialPtr sky = Engine::Material::Create("Sky", Engine::Color::Hex(0xFF8800));
    sky->SetSecondColor(Engine::Color::Hex(0x880044));
    const Engine::MaterialPtr stone = Engine::Material::Create("Stone");
    // A different sky is in place beforehand, so finding the world's own sky later proves that it
    // was replaced.
    Engine::RenderSettings::SetSky(Engine::Material::Create("Old sky"));
    Engine::Camera* camera = nullptr;
    Engine::Scene scene("Sky", [&](Engine::Scene& s) {
        Node& eye = s.CreateNode("Camera");
        eye.SetTag("MainCamera");
        // The camera starts out clearing with the sky, so the case without a sky material has to
        // switch it to a solid colour.
        camera = eye.AddComponent<Engine::Camera>(Engine::CameraDef{.ClearFlags = Engine::CameraClear::Sky});
        Node& root = s.CreateNode("Worlds");
        // Created first, so it is child 0 of "Worlds", the index the last check uses. It has no
        // definition of its own and starts active.
        s.CreateNode("Other", &root);
        Node& world = s.CreateNode("World", &root);
        world.AddComponentWith<Helper::WorldDefinition>([&](Helper::WorldDefinition& w) {
            w._skyFog = fog;
            if (GetParam().withSky) w._skyMaterial = sky;
            // The entry points at the shared stone material, so applying the world writes the
            // colour and texture into that material itself, and the test can read them back from
            // it.
            w._sceneMaterials = {{._material = stone, ._color = Engine::Color::Hex(0x123456), ._texture = "Rock"}};
        });
    });
    scene.Build();

    Engine::DrawList list;
    scene.System<Engine::RenderWorld>().BuildWorld(scene, list);
    ASSERT_FALSE(list.Commands().empty());
    // The clear has to be the first command, because whatever is drawn before it would be covered.
    const Engine::DrawCommand& clear = list.Commands().front();
    if (GetParam().withSky) {
        EXPECT_EQ(camera->ClearFlags(), Engine::CameraClear::Sky);
        EXPECT_EQ(Engine::RenderSettings::Sky(), sky);
        EXPECT_EQ(clear.kind, Engine::DrawCommand::Kind::Gradient);
        EXPECT_EQ(clear.color, sky->MainColor());
        // A gradient command carries its second colour in the outline field.
        EXPECT_EQ(clear.outlineColor, sky->SecondColor());
    } else {
        EXPECT_EQ(camera->ClearFlags(), Engine::CameraClear::SolidColor);
        EXPECT_EQ(camera->BackgroundColor(), fog);
        EXPECT_EQ(clear.kind, Engine::DrawCommand::Kind::RoundedRect);
        EXPECT_EQ(clear.color, fog);
    }
    EXPECT_EQ(Engine::RenderSettings::FogColor(), fog);
    EXPECT_EQ(stone->MainColor(), Engine::Color::Hex(0x123456));
    EXPECT_EQ(stone->MainTexture(), "Rock");
    EXPECT_FALSE(scene.Root().Child(1)->Child(0)->ActiveSelf()) << "the sibling world is hidden";
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldSky, testing::Values(SkyCase{"WithASky", true}, SkyCase{"WithoutASky", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Current works in the opposite direction to showing a world: it copies the present render
// settings and material values into the definition.
TEST_F(WorldLookTest, CurrentTakesTheSceneAsItIs) {
    const Engine::MaterialPtr sky = Engine::Material::Create("Sky");
    const Engine::MaterialPtr stone = Engine::Material::Create("Stone", Engine::Color::Hex(0x445566), "Rock");
    Engine::RenderSettings::SetSky(sky);
    Engine::RenderSettings::SetFogColor(Engine::Color::Hex(0x778899));
    Helper::WorldDefinition world;
    // Only the material is given; its colour and texture are left for Current to fill in.
    world._sceneMaterials = {{._material = stone}};
    world.Current();
    EXPECT_EQ(world._skyFog, Engine::Color::Hex(0x778899));
    EXPECT_EQ(world._skyMaterial, sky);
    EXPECT_EQ(world._sceneMaterials[0]._color, Engine::Color::Hex(0x445566));
    EXPECT_EQ(world._sceneMaterials[0]._texture, "Rock");
}

// Material packs on a mesh's slots: each pack draws for its own slot; the rest keep theirs.
struct PackCase {
    const char* name;
    std::vector<std::vector<const char*>> packs; // material names per pack
    std::vector<double> draws;
    std::string slots; // the slot materials' names after, one letter each
};

class MaterialPacks : public WorldLookTest, public testing::WithParamInterface<PackCase> {};

TEST_P(MaterialPacks, GiveEachSlotAMaterialOfItsPack) {
    const PackCase& c = GetParam();
    // Each call adds to the queue, so the draws are used in the order of the table.
    for (double draw : c.draws) Engine::Random::Script({draw});
    Engine::Renderer* renderer = nullptr;
    Engine::Scene scene("Packs", [&](Engine::Scene& s) {
        Node& mesh = s.CreateNode("Mesh");
        renderer = mesh.AddComponent<Engine::Renderer>();
        // The original names show in the result which slots were left alone.
        renderer->SetSharedMaterials(
            {Engine::Material::Create("a"), Engine::Material::Create("b"), Engine::Material::Create("c")});
        mesh.AddComponentWith<MaterialRandomizer>([&](MaterialRandomizer& r) {
            for (const auto& names : c.packs) {
                MaterialPack pack;
                for (const char* name : names) pack._materials.push_back(Engine::Material::Create(name));
                r._materials.push_back(pack);
            }
        });
    });
    scene.Build();
    std::string slots;
    for (const Engine::MaterialPtr& m : renderer->SharedMaterials()) slots += m->Name();
    EXPECT_EQ(slots, c.slots);
    // An exact count: an empty pack and a pack without a slot must not use up a draw, or later
    // packs would get the wrong one.
    EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0);
}

// In the first case, draw 1 takes the last of {x, y} and draw 0 takes z, while slot three has no
// pack and keeps c, giving "yzc". With an empty first pack, the single draw of 0.9 goes to the
// second pack and picks w. With four packs on three slots the fourth draws nothing, though a pack
// of one material still does.
INSTANTIATE_TEST_SUITE_P(Slots, MaterialPacks,
                         testing::Values(PackCase{"TwoPacksOnThreeSlots", {{"x", "y"}, {"z"}}, {1, 0}, "yzc"},
                                         PackCase{"FirstOfEachPack", {{"x", "y"}, {"z", "w"}}, {0, 0}, "xzc"},
                                         PackCase{"AnEmptyPackKeepsItsSlot", {{}, {"z", "w"}}, {0.9}, "awc"},
                                         PackCase{
                                             "MorePacksThanSlots", {{"x"}, {"y"}, {"z"}, {"w"}}, {0, 0, 0}, "xyz"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wall of three parts running down from the first, moving down at one unit a second.
class Wall : public WorldLookTest {
protected:
    // The spares and the wall are separate children of the holder, so recycling moves nodes from
    // one parent to the other. The range is the lowest height the last part may reach; a test that
    // wants no recycling passes one far below.
    void Build(int spares, float maxRange) {
        _scene = std::make_unique<Engine::Scene>("Wall", [&](Engine::Scene& s) {
            Node& holder = s.CreateNode("Holder");
            Node& parts = s.CreateNode("Parts", &holder);
            for (int i = 0; i < spares; ++i) s.CreateNode("Spare" + std::to_string(i), &parts);
            Node& wall = s.CreateNode("Wall", &holder);
            for (int i = 0; i < 3; ++i) s.CreateNode("Part" + std::to_string(i), &wall);
            manager = holder.AddComponentWith<Helper::WallManager>([&](Helper::WallManager& m) {
                m._parts = &parts;
                m._wall = &wall;
                m._offset = {0, -2, 0};
                m._speed = {0, -1, 0};
                m._maxRange = maxRange;
            });
        });
        _scene->Build();
    }
    // Joins the names in sibling order, so one string checks both which parts are there and how
    // they are ordered.
    std::string Names(Node& parent) const {
        std::string s;
        for (Node* child : parent.Children()) s += (s.empty() ? "" : " ") + child->Name();
        return s;
    }
    std::unique_ptr<Engine::Scene> _scene;
    // Set by the builder during Build and null until then.
    Helper::WallManager* manager = nullptr;
};

TEST_F(Wall, LaysItsPartsOutByTheOffset) {
    Build(0, -100);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager->_wall->Child(i)->LocalPosition(), Engine::Vector3(0, -2.0f * i, 0)) << "part " << i;
}

struct BoostCase {
    float boost;
    float travelled; // in half a second
};

class WallBoost : public Wall, public testing::WithParamInterface<BoostCase> {};

TEST_P(WallBoost, MovesAtItsSpeedTimesTheBoost) {
    Build(0, -100);
    manager->SetBoost(GetParam().boost);
    // Five ticks of 0.1 make half a second, so a boost of 2 travels 1 unit and a boost of 0 stands
    // still. The sum is subject to float rounding, hence the tolerance in the check.
    for (int i = 0; i < 5; ++i) _scene->Tick(0.1f);
    EXPECT_NEAR(manager->_wall->Position().y, -GetParam().travelled, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Boosts, WallBoost, testing::Values(BoostCase{1, 0.5f}, BoostCase{2, 1}, BoostCase{0, 0}));

// The last part (at -4) goes below -4.5 after half a second: it returns to the spares and a
// spare drawn from them (the part itself when they started empty) goes first, above part 0.
struct RecycleCase {
    const char* name;
    int spares;
    // The draw that picks among the spares, with the returned part already counted as the last of
    // them.
    double pick;
    const char* wall;
    const char* parts;
};

class WallRecycle : public Wall, public testing::WithParamInterface<RecycleCase> {};

TEST_P(WallRecycle, PutsASpareInFrontWhenTheLastPartIsBelowTheRange) {
    const RecycleCase& c = GetParam();
    Build(c.spares, -4.5f);
    // The two ticks add up to 0.45 seconds, putting the last part at -4.45, just inside the range.
    // The tick of 0.1 further down takes it to -4.55 and triggers the exchange.
    _scene->Tick(0.25f);
    _scene->Tick(0.2f);
    ASSERT_EQ(Names(*manager->_wall), "Part0 Part1 Part2") << "still above the range at -4.45";
    // Queued only now, so the draw belongs to the tick that recycles.
    Engine::Random::Script({c.pick});
    _scene->Tick(0.1f);
    EXPECT_EQ(Names(*manager->_wall), c.wall);
    EXPECT_EQ(Names(*manager->_parts), c.parts);
    EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0);
    EXPECT_EQ(manager->_wall->Child(0)->LocalPosition(), Engine::Vector3(0, 2, 0)) << "one offset before part 0";
    // The wall node itself keeps moving and the parts stay fixed inside it. The new part is at 2
    // locally and the wall has moved 0.55 down, which puts it at 1.45 in the world.
    EXPECT_NEAR(manager->_wall->Child(0)->Position().y, 2 - 0.55f, 1e-4);
}

// With two spares the choice is among Spare0, Spare1 and Part2: a draw of 0 takes Spare0, a draw
// of 1 takes Part2 straight back. With no spares Part2 is the only candidate, whatever the draw.
INSTANTIATE_TEST_SUITE_P(Spares, WallRecycle,
                         testing::Values(RecycleCase{"EmptySparesTakeThePartBack", 0, 0.5, "Part2 Part0 Part1", ""},
                                         RecycleCase{"FirstSpare", 2, 0, "Spare0 Part0 Part1", "Spare1 Part2"},
                                         RecycleCase{"TheReturnedPart", 2, 1, "Part2 Part0 Part1", "Spare0 Spare1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wall, ScrollsForEverWithTheSameParts) {
    Build(1, -4.5f);
    // Thirty seconds at one unit a second, with each exchange raising the last part by 2 units,
    // makes for about fifteen exchanges, enough for a lost or duplicated part to show in the
    // counts.
    for (int i = 0; i < 600; ++i) _scene->Tick(0.05f);
    ASSERT_EQ(manager->_wall->ChildCount(), 3);
    EXPECT_EQ(manager->_parts->ChildCount(), 1);
    // The comparison is exact: spacings of 2 are whole numbers, so repeated exchanges must not let
    // the gaps drift.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(manager->_wall->Child(i)->LocalPosition() - manager->_wall->Child(i - 1)->LocalPosition(),
                  Engine::Vector3(0, -2, 0));
    // Allows the last part to overshoot the range by one tick of movement, 0.05 units.
    EXPECT_GE(manager->_wall->Child(2)->Position().y, -4.5f - 0.05f);
}

// A liner of many children: every one sits on its spot of the line, within the jitter ball.
class Liner : public WorldLookTest {
protected:
    Liner() {
        _scene = std::make_unique<Engine::Scene>("Liner", [&](Engine::Scene& s) {
            Node& row = s.CreateNode("Row");
            // Each child is named after its starting index, which lets a test work out the shuffle
            // from the names.
            for (int i = 0; i < 200; ++i) s.CreateNode(std::to_string(i), &row);
            liner = row.AddComponentWith<Helper::ObjectLiner>([](Helper::ObjectLiner& l) {
                l._offset = {1.5f, 0, 0.25f};
                l._randomness = {0.5f, 0.2f, 0.1f};
            });
        });
        _scene->Build();
    }
    // How far child i is off its spot, in units of the jitter on each axis (at most 1 inside).
    float Off(int i) const {
        // Uses the child's current index, so after a shuffle a child is measured against its new
        // place and not the one it started from.
        const Engine::Vector3 spot = liner->_offset * static_cast<float>(i);
        const Engine::Vector3 d = liner->GetNode().Child(i)->LocalPosition() - spot;
        // Dividing each axis by its own jitter turns the stretched ball into a unit ball. An
        // offset of (0.25, 0.1, 0) becomes (0.5, 0.5, 0), with length about 0.71, and so lies
        // inside. The divisors must match the _randomness set in the constructor.
        return Engine::Vector3(d.x / 0.5f, d.y / 0.2f, d.z / 0.1f).Magnitude();
    }
    std::unique_ptr<Engine::Scene> _scene;
    Helper::ObjectLiner* liner = nullptr;
};

TEST_F(Liner, ArrangesEveryChildInsideTheJitterBounds) {
    liner->Arrange();
    float farthest = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_LE(Off(i), 1.0f + 1e-5f) << "child " << i;
        farthest = std::max(farthest, Off(i));
    }
    // Without this check a liner that ignored the jitter would pass, since every child would sit
    // exactly on its spot.
    EXPECT_GT(farthest, 0.5f) << "the jitter is used";
}

TEST_F(Liner, RandomizeShufflesThenArranges) {
    liner->Randomize();
    // Marks each name that turns up. With 200 children, 200 marks mean that none was lost or
    // repeated.
    std::vector<bool> seen(200, false);
    int moved = 0;
    for (int i = 0; i < 200; ++i) {
        const int name = std::stoi(liner->GetNode().Child(i)->Name());
        seen[static_cast<size_t>(name)] = true;
        if (name != i) ++moved;
        EXPECT_LE(Off(i), 1.0f + 1e-5f) << "child " << i;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 200);
    // A fair shuffle leaves about one child in its old place on average, so 100 is a wide margin
    // that still catches a shuffle that does little or nothing.
    EXPECT_GT(moved, 100);
}

} // namespace
