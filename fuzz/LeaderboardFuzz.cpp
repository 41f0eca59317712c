// Fuzz target of the stored leaderboard: any text under "LB" (the rows) and "LBD" (the date the
// board was made), set up as the game does at a scene's start, then one climb by a gain from the
// input run to its end. Nothing may crash or hang, and the recovery rule must hold: a board that
// loads is kept as stored; one that does not is replaced, keeping the player's score when its
// record reads; whatever is stored afterwards loads again with the same player's score.
//
// Input: one byte of gain, one byte giving the length of the date, the date, then the rows.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "fuzz/FuzzGame.h"
#include "game/progress/LeaderItem.h"
#include "game/progress/LeaderboardManager.h"

namespace {

using Vantorel::Leaderboard::LeaderboardManager;
using Vantorel::Leaderboard::LeaderItem;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "leaderboard fuzz: %s\n", what);
    std::abort();
}

// The board's scene: list, parking node, row template and the player's row.
struct Board {
    std::unique_ptr<Engine::Node> rowTemplate;
    std::unique_ptr<Engine::Scene> scene;
    LeaderboardManager* manager = nullptr;

    Board() {
        scene = std::make_unique<Engine::Scene>("Leaderboard", [this](Engine::Scene& s) {
            Engine::Node& root = s.CreateNode("Leaderboard");
            Engine::Node& players = root.AddChild("Players");
            Engine::Node& holder = root.AddChild("Holder");
            auto* player = holder.AddChild("Player").AddComponent<LeaderItem>();
            rowTemplate = Engine::Node::NewTemplate("Row");
            auto* row = rowTemplate->AddComponent<LeaderItem>();
            manager = root.AddComponentWith<LeaderboardManager>([&](LeaderboardManager& m) {
                m._scoreStep = {5, 15};
                m._resetDays = {7, 0, 0};
                m._flags = {"A", "B", "C"};
                m._players = &players;
                m._leaderItem = row;
                m._playerHolder = &holder;
                m._playerItem = player;
                m._startDelay = 0.1f;
                m._scoreDuration = 0.2f;
                m._climbDuration = 0.3f;
                m._scrollDuration = 0.3f;
                m._scrollDelayRange = {0.02f, 0.1f};
            });
        });
        scene->Build();
    }
    // How many times the player's row is in the list.
    int PlayerRows() const {
        int n = 0;
        for (Engine::Node* child : manager->_players->Children())
            n += child->GetComponent<LeaderItem>() == manager->_playerItem ? 1 : 0;
        return n;
    }
};

// The first record named "You" whose four fields read, by a parse of its own.
std::optional<int> PlayerScore(const std::string& data) {
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(data.find(',', start), data.size());
        const std::string_view record = std::string_view(data).substr(start, end - start);
        std::vector<std::string_view> fields;
        size_t from = 0;
        for (;;) {
            const size_t bar = record.find('|', from);
            fields.push_back(record.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
            if (bar == std::string_view::npos) break;
            from = bar + 1;
        }
        auto number = [](std::string_view f) -> std::optional<int> {
            int v = 0;
            const auto [at, error] = std::from_chars(f.data(), f.data() + f.size(), v);
            if (f.empty() || error != std::errc() || at != f.data() + f.size()) return std::nullopt;
            return v;
        };
        if (fields.size() >= 4 && fields[2] == "You" && number(fields[0]) && number(fields[1]))
            if (auto score = number(fields[3])) return score;
        if (end >= data.size()) return std::nullopt;
        start = end + 1;
    }
}

bool Has(const std::vector<std::string>& lines, std::string_view prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    Fuzz::GameSlate slate;
    std::vector<std::string> lines;
    Engine::Log::SetSink([&lines](Engine::Log::Level level, std::string_view line) {
        if (level == Engine::Log::Level::Error) Fail("an error line");
        lines.emplace_back(line);
    });
    Engine::FakeClock clock(*Engine::DateTime::FromParts(2026, 6, 10, 12, 0, 0));
    Engine::Random::InitState(size);

    const int gain = data[0];
    const size_t dateLength = std::min<size_t>(data[1], size - 2);
    const std::string date(reinterpret_cast<const char*>(data + 2), dateLength);
    const std::string rows(reinterpret_cast<const char*>(data + 2 + dateLength), size - 2 - dateLength);
    slate.Store().SetString("LBD", date);
    slate.Store().SetString("LB", rows);

    Board first;
    first.manager->Setup();
    LeaderboardManager& board = *first.manager;
    if (first.PlayerRows() != 1) Fail("the player's row is not in the list once");
    const bool loaded = Has(lines, "Leaderboard loaded!");
    const bool damaged = Has(lines, "Leaderboard data damaged");
    if (loaded == Has(lines, "Leaderboard generated!")) Fail("neither loaded nor generated, or both");
    if (loaded && LeaderboardManager::LeaderboardData() != rows) Fail("a loaded board was stored anew");
    if (damaged) {
        const std::optional<int> kept = PlayerScore(rows);
        if (board._playerItem->Score != kept.value_or(0)) Fail("a damaged board lost the player's readable score");
    }
    if (!loaded && LeaderboardManager::LeaderboardDate() != "06/10/2026 12:00:00")
        Fail("a new board without today's date");

    // One level's gain, run to its end.
    const long long before = board._playerItem->Score;
    board.GainStars(gain);
    for (int frame = 0; frame < 60 * 30 && board.IsAnimating(); ++frame) first.scene->Tick(1.0f / 60);
    if (board.IsAnimating()) Fail("the climb did not end");
    const long long expected = std::min<long long>(before + gain, 2147483647LL);
    if (board._playerItem->Score != expected) Fail("the gain was not counted");
    if (first.PlayerRows() != 1) Fail("the climb lost the player's row");
    const std::string stored = LeaderboardManager::LeaderboardData();
    first.scene.reset();

    // What is stored loads again, with the same player's score.
    lines.clear();
    Board second;
    second.manager->Setup();
    if (!Has(lines, "Leaderboard loaded!")) Fail("the stored board did not load again");
    if (second.manager->_playerItem->Score != expected) Fail("the reloaded player's score differs");
    if (LeaderboardManager::LeaderboardData() != stored) Fail("the reloaded board was stored anew");
    return 0;
}
