// The simulated leaderboard: the first board, its lifetime, the player's record, the count-up,
// the climbs, damaged stored data, and a board stored whole when the scene is left mid-climb.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/storage/RecordingSettingsStore.h"
#include "engine/storage/Settings.h"
#include "tests/game/progress/LeaderboardScene.h"

namespace ProgressTest {
namespace {

const char* const Noon = "06/10/2026 12:00:00";

// The player's stored record: its order and score.
struct Stored {
    int order = 0;
    int score = 0;
    bool found = false;
};
Stored StoredPlayer() {
    Stored s;
    const std::string data = LeaderboardManager::LeaderboardData();
    size_t start = 0;
    while (start <= data.size()) {
        size_t end = data.find(',', start);
        if (end == std::string::npos) end = data.size();
        const std::string record = data.substr(start, end - start);
        const size_t a = record.find('|'), b = record.find('|', a + 1), c = record.find('|', b + 1);
        if (c != std::string::npos && record.substr(b + 1, c - b - 1) == "You") {
            s = {std::stoi(record.substr(0, a)), std::stoi(record.substr(c + 1)), true};
        }
        start = end + 1;
    }
    return s;
}

class LeaderboardTest : public LeaderboardScene {};

TEST_F(LeaderboardTest, TheFirstBoardFallsFromTheTopToThePlayerAndIsStoredWithItsDate) {
    BuildAndSetup();
    EXPECT_EQ(LeaderboardManager::Instance, board);
    EXPECT_TRUE(log.Contains("Leaderboard generated!"));
    const std::vector<LeaderItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->Order, 1000 + i);
        EXPECT_EQ(rows[i]->_orderText->GetText(), std::to_string(1000 + i));
        EXPECT_TRUE(rows[i]->GetNode().ActiveSelf());
        if (i == 0) {
            EXPECT_EQ(rows[i]->Score, 100);
        }
        if (i > 0 && i < 3) {
            const int drop = rows[i - 1]->Score - rows[i]->Score;
            EXPECT_GE(drop, 5);
            EXPECT_LE(drop, 14);
        }
        if (i >= 3) {
            EXPECT_EQ(rows[i]->Score, 0);
        }
        if (i != 3) {
            EXPECT_GE(rows[i]->Name.size(), 4u);
        }
    }
    EXPECT_EQ(rows[3], board->_playerItem);
    EXPECT_EQ(rows[3]->Name, "You");
    EXPECT_EQ(rows[3]->Flag, 2);
    EXPECT_EQ(LeaderboardManager::LeaderboardDate(), Noon);
    EXPECT_EQ(dateText->GetText(), "6d 23h");
    // The stored text is the rows in list order, "order|flag|name|score".
    const std::string data = LeaderboardManager::LeaderboardData();
    EXPECT_EQ(std::count(data.begin(), data.end(), ','), 9);
    EXPECT_NE(data.find("1003|2|You|0"), std::string::npos) << data;
    EXPECT_EQ(data.rfind("1000|", 0), 0u) << data;
}

TEST_F(LeaderboardTest, ANewBoardStoresItsRowsAndDateInOneTransaction) {
    auto store = std::make_unique<Engine::RecordingSettingsStore>();
    Engine::RecordingSettingsStore* recorder = store.get();
    auto previous = Engine::Settings::SetStore(std::move(store));
    BuildAndSetup();
    const std::vector<std::string>& events = recorder->Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "Begin");
    EXPECT_EQ(events[1].rfind("LB=", 0), 0u);
    EXPECT_EQ(events[2], std::string("LBD=\"") + Noon + "\"");
    EXPECT_EQ(events[3], "Commit");
    scene.reset();
    Engine::Settings::SetStore(std::move(previous));
}

TEST_F(LeaderboardTest, ABoardAsOldAsItsLifetimeIsKeptAndOneASecondOlderIsReplaced) {
    struct Case {
        const char* generated;
        bool kept;
        const char* countdown;
    };
    const Case cases[] = {
        {"06/03/2026 12:00:00", true, "0d 0h"},   // exactly seven days
        {"06/03/2026 11:59:59", false, "6d 23h"}, // a second more
        {"06/09/2026 06:00:00", true, "5d 18h"},
        // Clock set back: a board up to one lifetime ahead is kept, its countdown no longer
        // than the lifetime.
        {"06/11/2026 00:00:00", true, "7d 0h"},
        {"06/17/2026 12:00:00", true, "7d 0h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generated);
        log.Clear();
        StoreBoard(77, c.generated);
        BuildAndSetup();
        EXPECT_EQ(log.Contains("Leaderboard loaded!"), c.kept);
        EXPECT_EQ(log.Contains("Reset Leaderboard"), !c.kept);
        EXPECT_EQ(log.Contains("Leaderboard generated!"), !c.kept);
        EXPECT_TRUE(log.Contains(std::string("Leaderboard Date: ") + c.generated));
        EXPECT_EQ(LeaderboardManager::LeaderboardDate(), c.kept ? c.generated : Noon);
        EXPECT_EQ(board->_playerItem->Score, c.kept ? 77 : 0);
        EXPECT_EQ(dateText->GetText(), c.countdown);
        EXPECT_EQ(Rows().size(), 10u);
    }
}

TEST_F(LeaderboardTest, ThePlayersRecordRestoresPlaceAndScoreWithTheAuthoredFlag) {
    LeaderboardManager::LeaderboardData(Record(500, 1, "Zora", 900) + "," + Record(501, 0, "You", 880) + "," +
                                        Record(502, 1, "Bix", 10));
    LeaderboardManager::LeaderboardDate(Noon);
    BuildAndSetup();
    EXPECT_TRUE(log.Contains("Leaderboard loaded!"));
    const std::vector<LeaderItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], board->_playerItem);
    EXPECT_EQ(board->_playerIndex, 1);
    EXPECT_EQ(board->_playerItem->Order, 501);
    EXPECT_EQ(board->_playerItem->Score, 880);
    EXPECT_EQ(board->_playerItem->Flag, 2);
    EXPECT_EQ(board->_startOrder, 500);
    EXPECT_EQ(board->_startScore, 900);
    EXPECT_EQ(rows[0]->Name, "Zora");
    EXPECT_EQ(rows[2]->Flag, 1);
}

TEST_F(LeaderboardTest, StarsThatReachNoRowOnlyCountTheScoreUp) {
    configure = [](LeaderboardManager& m) { m._scoreDuration = 0.5f; };
    // The rows above score 100 or more above the player: 5 stars reach none.
    StoreBoard(0, Noon);
    BuildAndSetup();
    const std::vector<int> ordersBefore = [&] {
        std::vector<int> o;
        for (LeaderItem* r : Rows()) o.push_back(r->Order);
        return o;
    }();
    board->GainStars(5);
    EXPECT_TRUE(log.Contains("AnimateLeaderboard: +(0) [1003|0]"));
    EXPECT_TRUE(log.Contains("AnimateLeaderboard: +++(5)"));
    Run(0.25f);
    EXPECT_GT(board->_playerItem->Score, 0);
    EXPECT_LT(board->_playerItem->Score, 5);
    ASSERT_TRUE(RunUntilStill(2));
    EXPECT_EQ(board->_playerItem->Score, 5);
    std::vector<int> ordersAfter;
    for (LeaderItem* r : Rows()) ordersAfter.push_back(r->Order);
    EXPECT_EQ(ordersAfter, ordersBefore);
    EXPECT_EQ(Rows()[3], board->_playerItem);
    EXPECT_EQ(Haptics(StepHaptic) + Haptics(FinishHaptic), 0);
    EXPECT_EQ(StoredPlayer().score, 5);
    EXPECT_EQ(LeaderboardManager::LeaderboardDate(), Noon);
}

TEST_F(LeaderboardTest, RowsBelowThePlayerMoveEachStayingBelowTheRowAboveIt) {
    StoreBoard(90, Noon); // below the player: RowE 50, RowF 40, RowG 30, RowH 20, RowI 10, RowJ 0
    BuildAndSetup();
    // Per row below the player, top down: the draw that renames it when above one half, then the
    // draw of its new score between its own and the one of the row above it (already moved).
    struct Move {
        double rename, score;
        const char* name; // kept name, or nullptr for a new one
        int low, high;    // the new score lies in [low, high]
    };
    const Move moves[] = {
        {0.2, 0.5, "RowE", 70, 70},  // [50, 90): the middle
        {0.3, 1.0, "RowF", 69, 69},  // [40, 70): the top end
        {0.5, 0.0, "RowG", 30, 30},  // one half exactly keeps the name; [30, 69): its own score
        {0.0, 0.5, "RowH", 25, 25},  // [20, 30)
        {0.4, 0.0, "RowI", 10, 10},  // [10, 25)
        {0.51, -1, nullptr, 0, 9},   // renamed; its score then drawn freely in [0, 10)
    };
    for (const Move& m : moves) {
        Engine::Random::Script({m.rename});
        if (m.score >= 0) Engine::Random::Script({m.score});
    }
    board->GainStars(3); // reaches no row above: a count-up only
    EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0);
    Engine::Random::ClearScript();
    ASSERT_TRUE(RunUntilStill());
    const std::vector<LeaderItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[3]->Name, "You");
    EXPECT_EQ(rows[3]->Score, 93);
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        const LeaderItem& row = *rows[4 + i];
        if (moves[i].name)
            EXPECT_EQ(row.Name, moves[i].name);
        else
            EXPECT_NE(row.Name, "RowJ");
        EXPECT_GE(row.Score, moves[i].low);
        EXPECT_LE(row.Score, moves[i].high);
        EXPECT_EQ(row.Order, 1004 + static_cast<int>(i));
        // What is stored is what is shown.
        EXPECT_NE(LeaderboardManager::LeaderboardData().find(Record(row.Order, row.Flag, row.Name, row.Score)),
                  std::string::npos);
    }
}

TEST_F(LeaderboardTest, AClimbFromTheGapPutsRowsOnTopAtEvenStepsAboveTheOldTop) {
    StoreBoard(90, Noon);
    BuildAndSetup();
    board->GainStars(40); // 130 against a top of 100: a gap of 30, six places of 5
    EXPECT_TRUE(log.Contains("AnimateLeaderboard: +(6) [1003|90]"));
    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(board->_playerItem->Score, 130);
    const std::vector<LeaderItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[3], board->_playerItem);
    // Rows put on top that the player did not pass keep the order and score they came with.
    for (size_t i = 0; i < 3; ++i) {
        const int k = 1000 - rows[i]->Order;
        EXPECT_GE(k, 1) << "row " << i;
        EXPECT_EQ(rows[i]->Score, 100 + 5 * k) << "row " << i;
    }
    // The player sits right below the first row it did not pass, one rank number further on.
    EXPECT_GE(rows[2]->Score, 130);
    EXPECT_LT(rows[4]->Score, 130);
    EXPECT_EQ(board->_playerItem->Order, rows[2]->Order + 1);
    EXPECT_EQ(rows[4]->Order, board->_playerItem->Order + 1);
    // Each place plays the step sound; passed: 95, 98, 100 and five rows put on top.
    EXPECT_EQ(Haptics(StepHaptic), 8);
    EXPECT_EQ(board->_playerItem->Order, 1003 - 8);
    EXPECT_EQ(Haptics(FinishHaptic), 1);
    const Stored stored = StoredPlayer();
    EXPECT_EQ(stored.score, 130);
    EXPECT_EQ(stored.order, board->_playerItem->Order);
    EXPECT_EQ(LeaderboardManager::LeaderboardDate(), Noon);
}

TEST_F(LeaderboardTest, ACountedClimbPutsRowsOnTopThatScoreAtLeastAsMuchAsTheRowBelow) {
    StoreBoard(90, Noon);
    BuildAndSetup();
    board->GainStars(7); // 97 passes 95 but stays below the top: places come from counting
    EXPECT_TRUE(log.Contains("AnimateLeaderboard: +(0) [1003|90]"));
    EXPECT_TRUE(log.Contains("AnimateLeaderboard: ++(1)"));
    ASSERT_TRUE(RunUntilStill());
    const std::vector<LeaderItem*> rows = Rows();
    for (size_t i = 1; i < rows.size(); ++i) {
        if (!rows[i]->GetNode().ActiveSelf()) continue;
        EXPECT_GE(rows[i - 1]->Score, rows[i]->Score) << "row " << i;
    }
    EXPECT_EQ(StoredPlayer().score, 97);
}

TEST_F(LeaderboardTest, AtTheTopTheGapGivesNoPlacesAndRowsOnTopStayHidden) {
    configure = [](LeaderboardManager& m) { m._startOrder = 1; };
    BuildAndSetup(); // orders 1..10, the player 4th with 0
    ASSERT_EQ(board->_playerItem->Order, 4);
    // Enough stars to pass every row above: the counted path still climbs.
    const int top = Rows()[0]->Score;
    board->GainStars(top + 1);
    EXPECT_TRUE(log.Contains("AnimateLeaderboard: +(0) [4|0]"));
    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(board->_playerItem->Order, 1);
    int hidden = 0;
    for (LeaderItem* row : Rows())
        if (row->Order <= 0) {
            ++hidden;
            EXPECT_FALSE(row->GetNode().ActiveSelf());
        }
    EXPECT_GT(hidden, 0);
    // Far more stars pass every hidden row's score, yet the player stays at the top rank, shown.
    board->GainStars(1000);
    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(board->_playerItem->Order, 1);
    EXPECT_TRUE(board->_playerItem->GetNode().ActiveSelf());
    // Hidden rows are not stored.
    const std::string data = LeaderboardManager::LeaderboardData();
    EXPECT_EQ(data.rfind("1|", 0), 0u) << data;
    EXPECT_EQ(StoredPlayer().score, top + 1001);
}

TEST_F(LeaderboardTest, DamagedStoredDataGivesANewBoardKeepingThePlayersScoreWhenItReads) {
    struct Case {
        const char* name;
        std::string data;
        std::string date;
        int score; // the player's score on the new board
    };
    const std::string good =
        Record(1000, 0, "Ann", 300) + "," + Record(1001, 1, "You", 250) + "," + Record(1002, 0, "Bo", 5);
    const Case cases[] = {
        {"short record", Record(1000, 0, "Ann", 300) + ",1001|1|Bo," + Record(1002, 1, "You", 250), Noon, 250},
        {"empty record", good + ",", Noon, 250},
        {"order not a number", "x|0|Ann|300," + Record(1001, 1, "You", 250), Noon, 250},
        {"flag not a number", "1000|f|Ann|300," + Record(1001, 1, "You", 250), Noon, 250},
        {"score not a number", Record(1000, 0, "Ann", 300) + ",1001|1|You|2x", Noon, 0},
        {"score past 32 bits", Record(1000, 0, "Ann", 300) + ",1001|1|You|99999999999", Noon, 0},
        {"unreadable date", good, "2026-06-10 12:00", 250},
        {"date out of range", good, "02/30/2026 12:00:00", 250},
        {"date more than a lifetime ahead", good, "06/17/2026 12:00:01", 250},
        {"date years ahead", good, "06/10/2031 12:00:00", 250},
        {"no player", Record(1000, 0, "Ann", 300) + "," + Record(1001, 0, "Bo", 5), Noon, 0},
        {"two players", good + "," + Record(1003, 0, "You", 1), Noon, 250},
        {"bytes", std::string("\xff\x00|\x01", 4), Noon, 0},
        {"player's rank hidden", Record(1, 0, "Ann", 300) + "," + Record(0, 1, "You", 250), Noon, 250},
        {"more rows than the board holds",
         [] {
             std::string data;
             for (int i = 0; i < 11; ++i) data += (i ? "," : "") + Record(100 + i, 0, i == 10 ? "You" : "Row", 50 - i);
             return data;
         }(),
         Noon, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        LeaderboardManager::LeaderboardData(c.data);
        LeaderboardManager::LeaderboardDate(c.date);
        BuildAndSetup();
        int damaged = 0;
        for (const std::string& line : log.Lines()) damaged += line.rfind("Leaderboard data damaged", 0) == 0;
        EXPECT_EQ(damaged, 1);
        EXPECT_TRUE(log.Contains("Leaderboard generated!"));
        EXPECT_FALSE(log.Contains("Leaderboard loaded!"));
        EXPECT_EQ(board->_playerItem->Score, c.score);
        const std::vector<LeaderItem*> rows = Rows();
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_EQ(rows[3], board->_playerItem);
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1]->Score, rows[i]->Score) << "row " << i;
        EXPECT_EQ(StoredPlayer().score, c.score);
        EXPECT_EQ(LeaderboardManager::LeaderboardDate(), Noon);
        // What was stored reads back as it is.
        log.Clear();
        BuildAndSetup();
        EXPECT_TRUE(log.Contains("Leaderboard loaded!"));
    }
}

TEST_F(LeaderboardTest, LeavingTheSceneMidClimbStoresTheWholeGain) {
    struct Case {
        const char* name;
        int stars;
        float leaveAfter; // seconds of the climb before the scene goes
    };
    const Case cases[] = {
        {"before the first place", 40, 0.1f},
        {"during the scroll", 40, 1.3f},
        {"during a count-up", 3, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBoard(90, Noon);
        BuildAndSetup();
        board->GainStars(c.stars);
        Run(c.leaveAfter);
        ASSERT_TRUE(board->IsAnimating());
        scene->RequestReload();
        Tick();
        board->Setup();
        EXPECT_EQ(board->_playerItem->Score, 90 + c.stars);
        EXPECT_EQ(StoredPlayer().score, 90 + c.stars);
        EXPECT_EQ(LeaderboardManager::LeaderboardDate(), Noon);
        EXPECT_TRUE(log.Contains("Leaderboard loaded!"));
    }
}

TEST_F(LeaderboardTest, DestroyingTheManagerMidClimbStoresTheWholeGain) {
    StoreBoard(90, Noon);
    BuildAndSetup();
    board->GainStars(40);
    Run(0.5f);
    ASSERT_TRUE(board->IsAnimating());
    scene.reset();
    EXPECT_EQ(LeaderboardManager::Instance, nullptr);
    EXPECT_EQ(StoredPlayer().score, 130);
    EXPECT_EQ(StoredPlayer().order, 1003);
}

TEST_F(LeaderboardTest, TheLeaderboardRecapHandsTheStarsOverAfterAWinOrWhenItAlwaysClimbs) {
    struct Case {
        bool isWin;
        bool alwaysClimb;
        bool climbs;
    };
    const Case cases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isWin ? "win" : "loss") << (c.alwaysClimb ? ", always climb" : ""));
        log.Clear();
        StoreBoard(90, Noon);
        BuildAndSetup();
        recap->_alwaysClimb = c.alwaysClimb;
        data->Stars = 12;
        recap->GetNode().SetActive(true);
        // XP is the stars times the XP per star, whatever the outcome.
        EXPECT_EQ(recap->CalculateScore(c.isWin), 120);
        recap->Finish(c.isWin);
        EXPECT_EQ(board->GetNode().Parent(), boardParent);
        EXPECT_EQ(board->IsAnimating(), c.climbs);
        EXPECT_EQ(board->LastGain(), c.climbs ? 12 : 0);
        Tick();
        EXPECT_TRUE(recap->_actionButtons->ActiveSelf()) << "the buttons waited for the climb";
        ASSERT_TRUE(RunUntilStill());
        EXPECT_EQ(StoredPlayer().score, c.climbs ? 102 : 90);
        EXPECT_EQ(board->_playerItem->Score, c.climbs ? 102 : 90);
    }
}

} // namespace
} // namespace ProgressTest
