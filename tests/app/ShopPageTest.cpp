// The shop and upgrades pages in the game scene: drawn inside the frame with every text fitting
// its box, buying and wearing items, the quick buy, upgrades bought and kept over a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/scene/GameTuning.h"
#include "app/scene/ShopLook.h"
#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleManager.h"
#include "game/economy/GameData.h"
#include "game/economy/ShopItem.h"
#include "game/economy/UpgradePanel.h"
#include "game/flow/GameManager.h"
#include "game/presentation/CharacterMotion.h"
#include "game/presentation/MultiPanels.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Engine::Settings;
using Vantorel::Scripts::GameData;

Engine::Node* FindUnder(Engine::Node& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (Engine::Node* child : root.Children())
        if (Engine::Node* found = FindUnder(*child, name)) return found;
    return nullptr;
}

class ShopPageTest : public testing::Test {
protected:
    void Start(int width = 540, int height = 960) {
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), width, height, 3, false);
        AppTest::Frames(*session, 2);
    }
    // Shows the start screen's shop (or upgrades) page, as its tab does, and lets it pop in.
    void Show(bool upgrades) {
        session->Parts().Tabs->OnClick(upgrades ? 1 : 0, false);
        AppTest::Frames(*session, 30);
    }
    Engine::Node& Find(const std::string& name) const {
        Engine::Node* node = FindUnder(*session->Parts().StartScreen, name);
        EXPECT_NE(node, nullptr) << name;
        return node ? *node : *session->Parts().StartScreen;
    }
    Master::ShopItem& Item(const char* tab, int index) const {
        return *Find(tab).Child(index)->GetComponent<Master::ShopItem>();
    }
    Vantorel::Scripts::UpgradePanel& Panel(const char* name) const {
        return *Find(name).GetComponent<Vantorel::Scripts::UpgradePanel>();
    }

    // Draws the frame, saves it beside the build for a look, and checks that every text of the
    // page lies inside the frame and fits its box at the size it is drawn.
    void ExpectDrawnInside(const std::string& shot) {
        const int w = session->Width(), h = session->Height();
        Engine::SdlHeadlessTarget frame(w, h);
        ASSERT_TRUE(frame.Valid());
        Engine::DrawList list;
        session->BuildFrame(list);
        frame.Draw(list);
        const std::filesystem::path folder = std::filesystem::path(POPGRID_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        frame.SavePng((folder / (shot + ".png")).string());
        int texts = 0;
        bool clipped = false;
        for (const Engine::DrawCommand& c : list.Commands()) {
            // Texts inside a clipped area (the level strip of the home page) may run past it.
            if (c.kind == Engine::DrawCommand::Kind::ClipPush) clipped = true;
            if (c.kind == Engine::DrawCommand::Kind::ClipPop) clipped = false;
            if (clipped || c.kind != Engine::DrawCommand::Kind::Text || c.text.empty()) continue;
            ++texts;
            SCOPED_TRACE(shot + ": \"" + c.text + "\"");
            EXPECT_GE(c.rect.x, -1);
            EXPECT_GE(c.rect.y, -1);
            EXPECT_LE(c.rect.x + c.rect.w, static_cast<float>(w) + 1);
            EXPECT_LE(c.rect.y + c.rect.h, static_cast<float>(h) + 1);
            const Engine::Vector2 size = frame.Painter().MeasureText(c.text, c.fontSize, c.bold);
            EXPECT_LE(size.x, c.rect.w + 2) << "wider than its box";
            EXPECT_GE(c.fontSize, 9) << "shrunk to unreadable";
        }
        EXPECT_GT(texts, 10);
    }

    // Checks that everything the page shows lies on its dark window, so the board's bubbles stay
    // behind it, and that the window leaves the character beside the launcher in view.
    void ExpectOnItsWindow(const std::string& pageName) {
        Engine::Node& page = Find(pageName);
        Engine::Node* windowNode = page.Find("Window");
        ASSERT_NE(windowNode, nullptr) << pageName << " has no window";
        const Engine::Rect window = windowNode->GetComponent<Engine::RectTransform>()->ScreenRect();
        std::vector<Engine::Node*> open{&page};
        while (!open.empty()) {
            Engine::Node* node = open.back();
            open.pop_back();
            for (Engine::Node* child : node->Children())
                if (child->ActiveInHierarchy() && child != windowNode) open.push_back(child);
            const auto* rect = node->GetComponent<Engine::RectTransform>();
            if (!rect || (!node->GetComponent<Engine::Image>() && !node->GetComponent<Engine::Text>())) continue;
            const Engine::Rect r = rect->ScreenRect();
            SCOPED_TRACE(pageName + ": " + node->Name());
            EXPECT_GE(r.XMin(), window.XMin() - 1);
            EXPECT_LE(r.XMax(), window.XMax() + 1);
            EXPECT_GE(r.YMin(), window.YMin() - 1);
            EXPECT_LE(r.YMax(), window.YMax() + 1);
        }
        for (Engine::Renderer* part :
             session->Parts().Character->GetNode().GetComponentsInChildren<Engine::Renderer>()) {
            const Engine::Vector3 top = session->Parts().Camera->WorldToScreenPoint(
                {part->Bounds().min.x, part->Bounds().max.y, 0});
            EXPECT_LT(top.y, window.YMin() + 1) << pageName << " covers the character's " << part->GetNode().Name();
        }
    }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

class ShopPageShapes : public ShopPageTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ShopPageShapes, EveryTabAndTheUpgradesAreDrawnInsideWithTextsFitting) {
    const auto [w, h] = GetParam();
    Settings::SetInt("Level", 2);
    Settings::SetInt("Coins", 130);
    Start(w, h);
    Show(false);
    const std::string shape = std::to_string(w) + "x" + std::to_string(h);
    for (const char* tab : {"OUTFIT", "HAT", "COLOUR", "ROCKET"}) {
        AppTest::Tap(*session, Find(std::string(tab) + "Tab"));
        EXPECT_TRUE(Find(tab).ActiveInHierarchy()) << tab;
        ExpectDrawnInside("shop_" + std::string(tab) + "_" + shape);
        ExpectOnItsWindow("ShopPage");
    }
    Show(true);
    ExpectDrawnInside("upgrades_" + shape);
    ExpectOnItsWindow("UpgradesPage");
}

INSTANTIATE_TEST_SUITE_P(Frames, ShopPageShapes,
                         testing::Values(std::pair{540, 960}, std::pair{450, 1050}, std::pair{720, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Coins earned buy a hat and a colour; the character wears them after the next load, and the
// purchases are still there then.
TEST_F(ShopPageTest, BoughtItemsAreWornAfterTheNextLoad) {
    Settings::SetInt("Coins", 200);
    Settings::SetInt("Level", 2);
    Start();
    Show(false);
    AppTest::Tap(*session, Find("HATTab"));
    AppTest::Tap(*session, *Find("HAT").Child(2));
    EXPECT_EQ(GameData::Coins(), 100);
    EXPECT_EQ(Settings::GetInt("Hat", -1), 2);
    EXPECT_TRUE(Settings::HasKey("Hat2"));
    EXPECT_EQ(Item("HAT", 2)._state, Master::ItemState::Selected);
    AppTest::Tap(*session, Find("COLOURTab"));
    AppTest::Tap(*session, *Find("COLOUR").Child(1));
    EXPECT_EQ(GameData::Coins(), 60);
    EXPECT_EQ(Settings::GetInt("Color", -1), 1);

    // The next load (a restart of the program reads the same store).
    session.reset();
    Start();
    Engine::Node& character = session->Parts().Character->GetNode();
    Engine::Node* torso = FindUnder(character, "Torso");
    Engine::Node* hat = FindUnder(character, "Hat");
    ASSERT_TRUE(torso && hat);
    EXPECT_EQ(torso->GetComponent<Engine::Renderer>()->GetColor(), ShopLook::SkinColor(1));
    EXPECT_EQ(hat->GetComponent<Engine::Renderer>()->PictureName(), ShopLook::HatPicture(2));
    Show(false);
    AppTest::Tap(*session, Find("HATTab"));
    EXPECT_EQ(Item("HAT", 2)._state, Master::ItemState::Selected);
    EXPECT_EQ(Item("HAT", 0)._state, Master::ItemState::Open);
}

TEST_F(ShopPageTest, AnItemTheCoinsDoNotCoverCannotBePressed) {
    Settings::SetInt("Coins", 30);
    Start();
    Show(false);
    AppTest::Tap(*session, *Find("OUTFIT").Child(1));
    EXPECT_EQ(GameData::Coins(), 30);
    EXPECT_EQ(Settings::GetInt("Outfit", 0), 0);
    EXPECT_FALSE(Find("OUTFIT").Child(1)->GetComponent<Engine::Button>()->IsInteractable());
}

// A card that cannot be pressed (the one worn, one the coins do not cover, a locked one) keeps
// an opaque face: the board behind never shows through it, and the one worn shows in full.
TEST_F(ShopPageTest, CardsThatCannotBePressedStayOpaqueAndTheWornOneUndimmed) {
    Settings::SetInt("Coins", 30);
    Start();
    Show(false);
    AppTest::Frames(*session, 2);
    auto tint = [&](int item) { return Find("OUTFIT").Child(item)->GetComponent<Engine::Image>()->StateTint(); };
    const Engine::Color worn = tint(0), tooDear = tint(1), locked = tint(5);
    EXPECT_EQ(worn.a, 1.0f);
    EXPECT_EQ(tooDear.a, 1.0f);
    EXPECT_EQ(locked.a, 1.0f);
    EXPECT_EQ(worn.r, 1.0f) << "the worn card is dimmed";
    // A card the coins do not cover wears a veil instead (OnlyACardTheBalanceFallsShortOfIsVeiled).

    // Bought and worn, the next card shows in full and the first is pressable again.
    Settings::SetInt("Coins", 500);
    AppTest::Tap(*session, Find("HATTab"));
    AppTest::Tap(*session, Find("OUTFITTab"));
    AppTest::Tap(*session, *Find("OUTFIT").Child(1));
    ASSERT_EQ(Settings::GetInt("Outfit", 0), 1);
    EXPECT_EQ(tint(1).r, 1.0f);
    EXPECT_EQ(tint(1).a, 1.0f);
    EXPECT_EQ(tint(0).a, 1.0f);
}

TEST_F(ShopPageTest, TheQuickBuyTradesDiamondsForCoinsWhileTheyLast) {
    Settings::SetInt("Diamonds", 15);
    Start();
    Show(false);
    Engine::Node& buy = *Find("QuickBuy").Find("Buy");
    AppTest::Tap(*session, buy);
    EXPECT_EQ(GameData::Diamonds(), 5);
    EXPECT_EQ(GameData::Coins(), 250);
    EXPECT_FALSE(buy.GetComponent<Engine::Button>()->IsInteractable());
    AppTest::Tap(*session, buy);
    EXPECT_EQ(GameData::Diamonds(), 5);
    EXPECT_EQ(GameData::Coins(), 250);
}

// An upgrade bought on the page raises the next level's coin chance, and it stays bought.
TEST_F(ShopPageTest, AnUpgradeBoughtChangesTheNextLevelsDrops) {
    Settings::SetInt("Coins", 1000);
    Settings::SetInt("Level", 6);
    Start();
    const float base = AppTest::ShippedConfig().Tuning->CoinChance;
    EXPECT_NEAR(session->Parts().Board->_dropChance, base, 1e-5f);
    Show(true);
    Engine::Node& luck = Find("CoinChanceUpgrade");
    AppTest::Tap(*session, *luck.Find("Buy"));
    AppTest::Tap(*session, *luck.Find("Buy"));
    EXPECT_EQ(GameData::Coins(), 700);
    EXPECT_EQ(Settings::GetInt("CoinChanceUpgrade", -9), 1);
    EXPECT_EQ(luck.Find("Value")->GetComponent<Engine::Text>()->GetText(), "+10% coin drops");
    EXPECT_EQ(luck.Find("Buy")->Find("Cost")->GetComponent<Engine::Text>()->GetText(), "400");

    session.reset();
    Start();
    EXPECT_NEAR(session->Parts().Board->_dropChance, base + 0.10f, 1e-5f);
}

TEST_F(ShopPageTest, ALockedUpgradeShowsItsLevelAndCannotBeBought) {
    Settings::SetInt("Coins", 1000);
    Start();
    Show(true);
    Engine::Node& gems = Find("DiamondChanceUpgrade");
    EXPECT_TRUE(gems.Find("Lock")->ActiveInHierarchy());
    const int lock = AppTest::ShippedConfig().Tuning->UpgradeLocks[2];
    EXPECT_EQ(gems.Find("Lock")->Find("LockLevel")->GetComponent<Engine::Text>()->GetText(), std::to_string(lock + 1));
    EXPECT_FALSE(gems.Find("Buy")->ActiveInHierarchy());
    EXPECT_EQ(GameData::Coins(), 1000);
}

// What each card of the outfit tab shows at level 3 with 100 coins: only the card the balance
// falls short of is veiled; the selected, affordable and locked cards keep a solid face (the
// button's disabled tint would make every unpressable card see-through, the selected one too).
TEST_F(ShopPageTest, OnlyACardTheBalanceFallsShortOfIsVeiled) {
    Settings::SetInt("Level", 2);
    Settings::SetInt("Coins", 100);
    Start();
    Show(false);
    struct Card {
        int index;
        Master::ItemState state;
        bool veiled;
    };
    const Card cards[] = {{0, Master::ItemState::Selected, false},
                          {1, Master::ItemState::Available, false},
                          {2, Master::ItemState::Available, true},
                          {3, Master::ItemState::Locked, false}};
    for (const Card& c : cards) {
        SCOPED_TRACE("outfit " + std::to_string(c.index));
        Master::ShopItem& item = Item("OUTFIT", c.index);
        ASSERT_EQ(item._state, c.state);
        EXPECT_FLOAT_EQ(item.GetComponent<Engine::Image>()->DrawColor().a, 1.0f) << "the card's face is solid";
        Engine::Node* veil = item.GetState(Master::ItemState::Available)->Find("Short");
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->ActiveInHierarchy(), c.veiled);
    }
}

// The balance spent on the upgrades page shows on the shop page when it comes back.
TEST_F(ShopPageTest, TheShopLooksAtTheBalanceAgainWhenItsPageComesBack) {
    Settings::SetInt("Level", 2);
    Settings::SetInt("Coins", 150);
    Start();
    Show(false);
    ASSERT_TRUE(Find("OUTFIT").Child(1)->GetComponent<Engine::Button>()->IsInteractable()) << "80 of 150";
    Show(true);
    AppTest::Tap(*session, *Find("CoinChanceUpgrade").Find("Buy"));
    ASSERT_EQ(GameData::Coins(), 50);
    Show(false);
    EXPECT_FALSE(Find("OUTFIT").Child(1)->GetComponent<Engine::Button>()->IsInteractable());
    AppTest::Tap(*session, *Find("OUTFIT").Child(1));
    EXPECT_EQ(GameData::Coins(), 50);
    EXPECT_EQ(Settings::GetInt("Outfit", 0), 0);
}

// A purchase on one panel leaves the others' prices out of reach: their buy controls go off too.
TEST_F(ShopPageTest, AnUpgradeBoughtTurnsOffThePanelsItLeavesUnaffordable) {
    Settings::SetInt("Coins", 250);
    Settings::SetInt("Level", 6);
    Start();
    Show(true);
    const char* names[] = {"CoinChanceUpgrade", "CoinAmountUpgrade", "DiamondChanceUpgrade"};
    auto pressable = [&](const char* name) {
        return Find(name).Find("Buy")->GetComponent<Engine::Button>()->IsInteractable();
    };
    for (const char* name : names) EXPECT_TRUE(pressable(name)) << name;
    AppTest::Tap(*session, *Find("CoinChanceUpgrade").Find("Buy"));
    AppTest::Tap(*session, *Find("CoinAmountUpgrade").Find("Buy"));
    ASSERT_EQ(GameData::Coins(), 50);
    for (const char* name : names) EXPECT_FALSE(pressable(name)) << name << ": 50 coins pay for no next level";
    AppTest::Tap(*session, *Find("DiamondChanceUpgrade").Find("Buy"));
    EXPECT_EQ(GameData::Coins(), 50);
}

// What is chosen on the shop page shows on the character beside it at once.
TEST_F(ShopPageTest, TheCharacterWearsAChoiceAtOnce) {
    Settings::SetInt("Coins", 500);
    Settings::SetInt("Diamonds", 50);
    Settings::SetInt("Level", 9);
    Start();
    Show(false);
    Engine::Node& character = session->Parts().Character->GetNode();
    Engine::Renderer* torso = FindUnder(character, "Torso")->GetComponent<Engine::Renderer>();
    Engine::Renderer* hat = FindUnder(character, "Hat")->GetComponent<Engine::Renderer>();
    ASSERT_EQ(torso->GetColor(), ShopLook::SkinColor(0));
    AppTest::Tap(*session, Find("COLOURTab"));
    AppTest::Tap(*session, *Find("COLOUR").Child(2));
    EXPECT_EQ(torso->GetColor(), ShopLook::SkinColor(2));
    AppTest::Tap(*session, Find("HATTab"));
    AppTest::Tap(*session, *Find("HAT").Child(3));
    EXPECT_EQ(hat->PictureName(), ShopLook::HatPicture(3));
    AppTest::Tap(*session, *Find("HAT").Child(0));
    EXPECT_EQ(hat->PictureName(), ShopLook::HatPicture(0)) << "back to the cap, owned";
}

} // namespace
