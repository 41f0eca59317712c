#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "game/economy/LootButton.h"
#include "tests/game/economy/EconomyScene.h"

namespace EconomyTest {
namespace {

using Master::LootManager;
using Master::LootType;

class LootManagerTest : public EconomyScene {
protected:
    /// Ticks until every flight has landed, noting how the coin balance moved at each change
    /// and the most images in flight at once.
    std::vector<int> CoinSteps(float seconds = 3) {
        std::vector<int> steps;
        int last = Vantorel::Scripts::GameData::Coins();
        peakFlying = Flying().size();
        for (float t = 0; t < seconds; t += Frame) {
            Tick();
            peakFlying = std::max(peakFlying, Flying().size());
            const int now = Vantorel::Scripts::GameData::Coins();
            if (now != last) steps.push_back(now - last);
            last = now;
        }
        return steps;
    }
    size_t peakFlying = 0;
};

TEST_F(LootManagerTest, RewardIsSplitIntoSharesCreditedOnArrival) {
    struct Case {
        int Value;
        int MaxInstances;
        std::vector<int> Shares;
    };
    const Case cases[] = {
        {10, 5, {2, 2, 2, 2, 2}},
        {7, 5, {2, 2, 2, 1}},
        {11, 5, {3, 3, 3, 2}},
        {3, 5, {1, 1, 1}},
        {1, 5, {1}},
        {9, 1, {9}},
        {-6, 4, {-2, -2, -2}},
        {-5, 5, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Value << " over " << c.MaxInstances);
        maxInstances = c.MaxInstances;
        // Shares launch 0.125 s apart and fly 0.5 s: they land one by one, in launch order.
        instanceDelay = 0.125f;
        Engine::Settings::SetInt("Coins", 100);
        Build();
        Tick();
        sounds->Clear();
        LootManager::AddLoot(LootType::Coins, c.Value, {0, 0, 0}, true);
        EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 100) << "nothing is credited before an arrival";
        EXPECT_EQ(CoinSteps(), c.Shares);
        EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 100 + c.Value);
        EXPECT_EQ(Arrivals(), static_cast<int>(c.Shares.size()));
        // The pool grew to the most images in flight at once, and holds all of them again. The
        // first image lands as the fifth leaves, so five shares need only four images.
        EXPECT_EQ(Pooled(), static_cast<int>(std::min<size_t>(c.Shares.size(), 4)));
        EXPECT_EQ(static_cast<size_t>(Pooled()), peakFlying);
        EXPECT_TRUE(Flying().empty());
        EXPECT_EQ(Data().GameCoins, c.Value > 0 ? c.Value : 0);
    }
}

TEST_F(LootManagerTest, ZeroOrNoManagerDoesNothing) {
    Build();
    LootManager::AddLoot(LootType::Coins, 0, {0, 0, 0}, true);
    LootManager::DropLoot(LootType::Coins, 0, {0, 0, 0});
    Run(2);
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 0);
    EXPECT_EQ(Pooled(), 0);
    EXPECT_EQ(scene->FindAll<Engine::ParticleSystem>().size(), 0u);

    scene.reset();
    ASSERT_EQ(LootManager::Instance, nullptr);
    LootManager::AddLoot(LootType::Coins, 5, {0, 0, 0}, true);
    LootManager::DropLoot(LootType::Coins, 5, {0, 0, 0});
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 0);
}

TEST_F(LootManagerTest, ForwardFlightGrowsFromTheStartToTheCounter) {
    lootRecords[2]._scaleOffset = {0.5f, 0.5f, 0};
    Build();
    Tick();
    const Engine::Vector3 from{200, 300, 0};
    LootManager::AddLoot(LootType::Stars, 1, from, false);
    ASSERT_EQ(Flying().size(), 1u);
    Engine::Image* image = Flying()[0];
    EXPECT_EQ(image->Picture(), "loot2");
    const Engine::Vector3 target = TargetOf(LootType::Stars);
    auto* rect = image->GetNode().GetComponent<Engine::RectTransform>();

    // The first step happened in the call: a quarter of the way after one frame of 0.125 s.
    EXPECT_NEAR(rect->AnchoredPosition().x, from.x + (target.x - from.x) * 0.25f, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, from.y + (target.y - from.y) * 0.25f, 1e-3f);
    EXPECT_NEAR(image->GetNode().LocalScale().x, 1.125f, 1e-5f);
    EXPECT_EQ(Data().Stars, 0);
    Tick();
    Tick();
    Tick();
    EXPECT_NEAR(rect->AnchoredPosition().x, target.x, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, target.y, 1e-3f);
    EXPECT_NEAR(image->GetNode().LocalScale().x, 1.5f, 1e-5f);
    EXPECT_EQ(Data().Stars, 0) << "it lands in the next frame";
    Tick();
    EXPECT_EQ(Data().Stars, 1);
    EXPECT_EQ(Arrivals(), 1);
    EXPECT_EQ(Pooled(), 1);
}

// An image taken from the pool starts its flight at its own size again, not at the size the
// last flight left it; and arriving stars show on the stars counter.
TEST_F(LootManagerTest, PooledImageFliesAgainFromScaleOneAndStarsReachTheCounter) {
    lootRecords[2]._scaleOffset = {0.5f, 0.5f, 0};
    Build();
    Tick();
    LootManager::AddLoot(LootType::Stars, 1, {0, 0, 0}, false);
    Run(1);
    ASSERT_EQ(Pooled(), 1);
    EXPECT_NEAR(Loot()._pool->Child(0)->LocalScale().x, 1.5f, 1e-5f) << "pooled as it landed";
    EXPECT_EQ(Data().Stars, 1);
    EXPECT_EQ(Data()._starsText->_value, 1);

    LootManager::AddLoot(LootType::Stars, 2, {0, 0, 0}, false);
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Pooled(), 0) << "the pooled image flies again";
    EXPECT_NEAR(Flying()[0]->GetNode().LocalScale().x, 1.125f, 1e-5f);
    EXPECT_NEAR(Flying()[0]->GetNode().LocalScale().z, 1.0f, 1e-5f);
    Run(2);
    EXPECT_EQ(Data().Stars, 3);
    EXPECT_EQ(Data()._starsText->_value, 3);
}

// The reward waits its pause after the last image too: it is still running after that image has
// landed, and ends one pause after the launch.
TEST_F(LootManagerTest, RewardPausesAfterItsLastImage) {
    instanceDelay = 1;
    Build();
    Tick();
    const int before = scene->RunningSequenceCount();
    LootManager::AddLoot(LootType::Coins, 1, {0, 0, 0}, false);
    EXPECT_EQ(scene->RunningSequenceCount(), before + 2) << "the reward and its one flight";
    Run(0.625f);
    ASSERT_EQ(Vantorel::Scripts::GameData::Coins(), 1) << "the image has landed";
    EXPECT_EQ(scene->RunningSequenceCount(), before + 1);
    Run(0.5f);
    EXPECT_EQ(scene->RunningSequenceCount(), before);
}

TEST_F(LootManagerTest, NegativeRewardFliesBackFromTheCounterAndTakesAwayOnArrival) {
    lootRecords[2]._scaleOffset = {1, 1, 0};
    maxInstances = 5;
    instanceDelay = 0.125f;
    Build();
    Tick();
    Data().AddStars(5);
    const Engine::Vector3 to{-100, -400, 0};
    const Engine::Vector3 counter = TargetOf(LootType::Stars);

    LootManager::AddLoot(LootType::Stars, -3, to, false);
    ASSERT_EQ(Flying().size(), 1u);
    Engine::Image* first = Flying()[0];
    auto* rect = first->GetNode().GetComponent<Engine::RectTransform>();
    // Three quarters of the way still to go: near the counter, nearly at full size.
    EXPECT_NEAR(rect->AnchoredPosition().x, to.x + (counter.x - to.x) * 0.75f, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, to.y + (counter.y - to.y) * 0.75f, 1e-3f);
    EXPECT_NEAR(first->GetNode().LocalScale().x, 1.75f, 1e-5f);
    Tick();
    Tick();
    Tick();
    EXPECT_NEAR(rect->AnchoredPosition().x, to.x, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, to.y, 1e-3f);
    EXPECT_NEAR(first->GetNode().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(Data().Stars, 5);

    std::vector<int> stars;
    for (int i = 0; i < 8; ++i) {
        Tick();
        stars.push_back(Data().Stars);
    }
    EXPECT_EQ(stars, (std::vector<int>{4, 3, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Arrivals(), 3);
}

TEST_F(LootManagerTest, FlightsSpreadAroundTheirSpotByAPointOfTheUnitBall) {
    struct Case {
        // The three scripted units of the ball's x, y and z, each mapped onto [-1, 1].
        double ux, uy, uz;
        Engine::Vector2 offset;
    };
    // A spread of 40 canvas units; the ball's z is drawn but never moves the image.
    const Case cases[] = {
        {0.75, 0.25, 0.5, {20, -20}},
        {0.5, 1.0, 0.5, {0, 40}},
        {0.5, 0.5, 1.0, {0, 0}},
    };
    lootRecords[0]._positionRandomness = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ux << " " << c.uy << " " << c.uz);
        Build();
        Tick();
        const Engine::Vector3 spot{200, 300, 0};
        Engine::Random::Script({c.ux, c.uy, c.uz});
        // A reversed flight ends exactly on its spread point.
        LootManager::AddLoot(LootType::Coins, -1, spot, false);
        EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0);
        ASSERT_EQ(Flying().size(), 1u);
        auto* rect = Flying()[0]->GetNode().GetComponent<Engine::RectTransform>();
        Tick();
        Tick();
        Tick();
        EXPECT_NEAR(rect->AnchoredPosition().x, spot.x + c.offset.x, 1e-3f);
        EXPECT_NEAR(rect->AnchoredPosition().y, spot.y + c.offset.y, 1e-3f);
        Engine::Random::ClearScript();
    }
}

TEST_F(LootManagerTest, OverlappingRewardsShareThePool) {
    maxInstances = 5;
    instanceDelay = 0.125f;
    Build();
    Tick();
    LootManager::AddLoot(LootType::Coins, 2, {0, 0, 0}, false);
    LootManager::AddLoot(LootType::Stars, 2, {0, 0, 0}, false);
    size_t most = 0;
    for (int i = 0; i < 12; ++i) {
        Tick();
        most = std::max(most, Flying().size());
        // An image is either flying or pooled, never both; none is ever lost.
        EXPECT_LE(Flying().size() + static_cast<size_t>(Pooled()), 4u);
    }
    EXPECT_EQ(most, 4u);
    EXPECT_EQ(Pooled(), 4);

    // The next reward flies pooled images: nothing new is made.
    LootManager::AddLoot(LootType::Coins, 3, {0, 0, 0}, false);
    Tick();
    EXPECT_EQ(Flying().size(), 2u);
    EXPECT_EQ(Pooled(), 2);
    for (Engine::Image* image : Flying()) {
        EXPECT_EQ(image->Picture(), "loot0");
        EXPECT_TRUE(image->GetNode().ActiveInHierarchy());
    }
    Run(2);
    EXPECT_EQ(Pooled(), 4);
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 5);
    EXPECT_EQ(Data().Stars, 2);
}

TEST_F(LootManagerTest, DropBurstsShowsTheFullAmountAndCreditsAtOnce) {
    struct Case {
        int Value;
        int Burst;
        const char* Text;
    };
    const Case cases[] = {{12, 5, "+12"}, {3, 3, "+3"}, {5, 5, "+5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        maxInstances = 5;
        Engine::Settings::SetInt("Coins", 40);
        Build();
        Tick();
        const Engine::Vector3 at{1, 2, 0};
        LootManager::DropLoot(LootType::Coins, c.Value, at);
        EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 40 + c.Value);
        EXPECT_EQ(Data().GameCoins, c.Value);

        const std::vector<Engine::ParticleSystem*> bursts = scene->FindAll<Engine::ParticleSystem>();
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->BurstCount(), c.Burst);
        EXPECT_NEAR(bursts[0]->GetNode().Position().x, at.x, 1e-5f);
        EXPECT_NEAR(bursts[0]->GetNode().Position().y, at.y, 1e-5f);

        ASSERT_EQ(Texts().GetNode().ChildCount(), 1);
        EXPECT_EQ(Texts().GetNode().Child(0)->GetComponent<Engine::Text>()->GetText(), c.Text);
        EXPECT_TRUE(Flying().empty());
        // The burst removes itself after its one-second duration.
        Run(1.5f);
        EXPECT_TRUE(scene->FindAll<Engine::ParticleSystem>().empty());
    }
}

TEST_F(LootManagerTest, SharesStillInTheAirAreLostWhenTheSceneReloads) {
    maxInstances = 5;
    instanceDelay = 0.125f;
    Build();
    Tick();
    LootManager::AddLoot(LootType::Coins, 7, {0, 0, 0}, true);
    // Shares of 2, 2, 2 and 1 land one a frame from the fourth frame after the call.
    for (int i = 0; i < 5; ++i) Tick();
    ASSERT_EQ(Vantorel::Scripts::GameData::Coins(), 4);
    // The reload comes at the end of the frame: the share landing in that frame still counts,
    // the last two (2 and 1) are lost.
    scene->RequestReload();
    Tick();
    ASSERT_EQ(scene->BuildCount(), 2);
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 6);
    Run(3);
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 6);
    EXPECT_EQ(Pooled(), 0);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(LootManagerTest, CreditingAnUnknownTypeRaisesTheTypeErrorAndChangesNothing) {
    Engine::Settings::SetInt("Coins", 10);
    Build();
    try {
        Loot().AddLoot(static_cast<LootType>(3), 5);
        ADD_FAILURE() << "no error raised";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("type"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find('3'), std::string::npos) << error.what();
    }
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 10);
    EXPECT_EQ(Vantorel::Scripts::GameData::Diamonds(), 0);
    EXPECT_EQ(Data().Stars, 0);
}

TEST_F(LootManagerTest, TypeWithoutARecordShowsAndCreditsNothing) {
    lootRecords.erase(lootRecords.begin() + 1); // no diamonds record
    Build();
    Tick();
    Engine::LogCapture log;
    LootManager::AddLoot(LootType::Diamonds, 4, {0, 0, 0}, false);
    LootManager::DropLoot(LootType::Diamonds, 4, {0, 0, 0});
    Run(2);
    EXPECT_EQ(log.Count("LootManager: no loot animator for type 1"), 2);
    EXPECT_EQ(Vantorel::Scripts::GameData::Diamonds(), 0);
    EXPECT_EQ(Pooled(), 0);
    EXPECT_EQ(Texts().GetNode().ChildCount(), 0);
    EXPECT_TRUE(scene->FindAll<Engine::ParticleSystem>().empty());
}

TEST_F(LootManagerTest, LootButtonGrantsAnAmountFromItsRange) {
    struct Case {
        Engine::Vector2Int Range;
        int Least, Most;
    };
    const Case cases[] = {{{5, 10}, 5, 9}, {{5, 5}, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Range.x);
        Build();
        Engine::Node& node = scene->CreateNode("Reward", &Loot().GetNode());
        node.AddComponent<Engine::RectTransform>();
        node.AddComponent<Engine::Image>();
        auto* button = node.AddComponent<Engine::Button>();
        node.AddComponentWith<Helper::LootButton>([&](Helper::LootButton& b) {
            b._type = LootType::Diamonds;
            b._value = c.Range;
        });
        Tick();
        int least = 1000, most = -1;
        for (int i = 0; i < 40; ++i) {
            const int before = Vantorel::Scripts::GameData::Diamonds();
            button->Click();
            Run(1.5f);
            const int gained = Vantorel::Scripts::GameData::Diamonds() - before;
            least = std::min(least, gained);
            most = std::max(most, gained);
        }
        EXPECT_EQ(least, c.Least);
        EXPECT_EQ(most, c.Most);
    }
}

} // namespace
} // namespace EconomyTest
