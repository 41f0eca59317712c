#include "game/progress/LeaderboardManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/CloneMap.h"
#include "engine/core/DateTime.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Utils.h"
#include "game/progress/LeaderItem.h"
#include "game/progress/RandomName.h"

namespace Vantorel::Leaderboard {

namespace {

constexpr const char* DataKey = "LB";
constexpr const char* DateKey = "LBD";

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// A whole field in decimal (an optional minus sign, digits, nothing else), within 32 bits.
std::optional<int> ParseInt(const std::string& field) {
    int value = 0;
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// Scores are 32-bit; a sum past the ends stops at them.
int Clamped(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Lerped(int64_t from, int64_t to, float t) {
    const double value = static_cast<double>(from) + static_cast<double>(to - from) * std::min(1.0f, t);
    return Clamped(Engine::Mathf::RoundToInt(value));
}

// One record of a stored board, when all four fields read.
struct Record {
    int order = 0, flag = 0, score = 0;
    std::string name;
};
std::optional<Record> ReadRecord(const std::string& text) {
    const std::vector<std::string> fields = Split(text, '|');
    if (fields.size() < 4) return std::nullopt;
    const auto order = ParseInt(fields[0]);
    const auto flag = ParseInt(fields[1]);
    const auto score = ParseInt(fields[3]);
    if (!order || !flag || !score) return std::nullopt;
    return Record{*order, *flag, *score, fields[2]};
}

} // namespace

// Stored settings.

std::string LeaderboardManager::LeaderboardData() { return Engine::Settings::GetString(DataKey, ""); }
void LeaderboardManager::LeaderboardData(std::string_view data) { Engine::Settings::SetString(DataKey, data); }
std::string LeaderboardManager::LeaderboardDate() { return Engine::Settings::GetString(DateKey, ""); }
void LeaderboardManager::LeaderboardDate(std::string_view date) { Engine::Settings::SetString(DateKey, date); }

Engine::TimeSpan LeaderboardManager::ResetTime() const { return {_resetDays.x, _resetDays.y, _resetDays.z, 0}; }

// Setting up.

void LeaderboardManager::Setup() {
    Instance = this;
    SetPlayer(*_playerItem, _playerName, _playerFlag);
    if (LoadData()) {
        Engine::Log::Info("Leaderboard loaded!");
        return;
    }
    LoadRandom();
    if (_keptScore) KeepPlayerScore(*_keptScore);
    SaveData(true);
    Engine::Log::Info("Leaderboard generated!");
}

bool LeaderboardManager::LoadData() {
    _keptScore.reset();
    const std::string data = LeaderboardData();
    Engine::Log::Info("Leaderboard Data: " + data);
    if (data.empty()) return false;
    const std::vector<std::string> records = Split(data, ',');
    const std::string date = LeaderboardDate();
    Engine::Log::Info("Leaderboard Date: " + date);
    if (date.empty()) return false;

    // Damaged data never stops the game: nothing of it is shown, the player's own score is kept
    // when its record reads, and a new board takes its place.
    auto damaged = [&](const char* what) {
        for (const std::string& text : records)
            if (auto record = ReadRecord(text); record && record->name == _playerName) {
                _keptScore = record->score;
                break;
            }
        if (_keptScore)
            Engine::Log::Warning(
                Engine::Format("Leaderboard data damaged ({0}): a new board, the player keeps {1}", what, *_keptScore));
        else
            Engine::Log::Warning(Engine::Format("Leaderboard data damaged ({0}): a new board", what));
        return false;
    };

    const std::optional<Engine::DateTime> generated = Engine::DateTime::Parse(date);
    if (!generated) return damaged("unreadable date");
    const Engine::TimeSpan elapsed = Engine::Clock::Now() - *generated;
    if (elapsed > ResetTime()) {
        ResetLeaderboard();
        return false;
    }
    // A board made more than one lifetime from now was not made on this clock's time: kept, it
    // would outlive its lifetime by as much.
    if (-elapsed > ResetTime()) return damaged("date ahead of the clock by more than the board's lifetime");
    // The game never stores more rows than the board holds, nor the player's row hidden: either
    // would drop the player's record at the next store.
    if (static_cast<int>(records.size()) > std::max(0, _playersCount)) return damaged("more rows than the board holds");
    int playerRecords = 0;
    for (const std::string& text : records) {
        const std::optional<Record> record = ReadRecord(text);
        if (!record) return damaged("unreadable record");
        if (record->name != _playerName) continue;
        ++playerRecords;
        if (record->order <= 0) return damaged("the player's rank is not shown");
    }
    // The climb works on one player's row inside the list, with a row below it.
    if (playerRecords == 0) return damaged("no record of the player");
    if (playerRecords > 1) return damaged("more than one record of the player");

    // A clock set back a little: the countdown reads no more than the whole lifetime.
    SetLeaderboardDate(std::max(elapsed, Engine::TimeSpan{}));
    for (size_t i = 0; i < records.size(); ++i) AddPlayer(static_cast<int>(i), records[i]);
    return true;
}

void LeaderboardManager::AddPlayer(int index, const std::string& playerData) {
    const std::optional<Record> record = ReadRecord(playerData);
    if (!record) return;
    if (record->name == _playerName) {
        _playerIndex = index;
        _playerItem->GetNode().SetParent(_players, false);
        _playerItem->GetNode().SetAsLastSibling();
        SetPlayer(*_playerItem, record->order, record->score);
    } else {
        NewPlayer(record->order, record->score, record->name, record->flag);
    }
    if (index == 0) {
        _startOrder = record->order;
        _startScore = record->score;
    }
}

void LeaderboardManager::ResetLeaderboard() {
    Engine::Log::Info("Reset Leaderboard");
    _playerItem->GetNode().SetParent(_playerHolder, true);
    Helper::Utils::DestroyChildren(*_players, 0);
}

void LeaderboardManager::LoadRandom() {
    if (_playersCount <= 0) return;
    int score = _startScore;
    for (int i = 0; i < _playersCount; ++i) {
        const int order = Clamped(static_cast<int64_t>(_startOrder) + i);
        if (i == _playerIndex) {
            _playerItem->GetNode().SetParent(_players, false);
            _playerItem->GetNode().SetAsLastSibling();
            SetPlayer(*_playerItem, order, 0);
            score = 0;
            continue;
        }
        NewPlayer(order, score);
        if (score > 0) score = std::max(0, score - Engine::Random::Range(_scoreStep.x, _scoreStep.y));
    }
}

void LeaderboardManager::KeepPlayerScore(int score) {
    _playerItem->SetScore(score);
    const std::vector<LeaderItem*> rows = Rows();
    const auto player = std::find(rows.begin(), rows.end(), _playerItem);
    if (player == rows.end()) return;
    for (auto row = player; row != rows.begin(); --row) {
        LeaderItem& above = **(row - 1);
        if (above.Score < (*row)->Score) above.SetScore((*row)->Score);
    }
    _startScore = rows.front()->Score;
}

std::string LeaderboardManager::FormatBoard(std::optional<int> playerScore) const {
    std::string data;
    int written = 0;
    for (LeaderItem* row : Rows()) {
        if (written >= _playersCount) break;
        if (!row->GetNode().ActiveSelf()) continue;
        const int score = row == _playerItem && playerScore ? *playerScore : row->Score;
        if (written > 0) data += ',';
        data += Engine::Format("{0}|{1}|{2}|{3}", row->Order, row->Flag, row->Name, score);
        ++written;
    }
    return data;
}

void LeaderboardManager::SaveData(bool isNew) {
    // A new board's rows and date go into the save together or not at all.
    Engine::Settings::Transaction together;
    LeaderboardData(FormatBoard());
    if (!isNew) return;
    LeaderboardDate(Engine::Clock::Now().ToString());
    SetLeaderboardDate(Engine::TimeSpan::FromMinutes(1));
}

void LeaderboardManager::SetLeaderboardDate(Engine::TimeSpan timeSpan) {
    if (!_dateText) return;
    const Engine::TimeSpan remaining = ResetTime() - timeSpan;
    _dateText->SetText(Engine::Format("{0}d {1}h", remaining.Days(), remaining.Hours()));
}

// Rows.

std::vector<LeaderItem*> LeaderboardManager::Rows() const {
    std::vector<LeaderItem*> rows;
    if (!_players) return rows;
    for (Engine::Node* child : _players->Children())
        if (auto* item = child->GetComponent<LeaderItem>()) rows.push_back(item);
    return rows;
}

void LeaderboardManager::SetPlayer(LeaderItem& player, int order, int score) {
    player.SetOrder(order);
    player.SetScore(score);
    player.GetNode().SetActive(order > 0);
}

void LeaderboardManager::SetPlayer(LeaderItem& player, const std::string& playerName, int flag) {
    player.SetName(playerName);
    // A stored index outside the table (the table shrank, or the store was edited) shows no flag.
    const bool known = flag >= 0 && flag < static_cast<int>(_flags.size());
    player.SetFlag(known ? _flags[static_cast<size_t>(flag)] : std::string(), flag);
}

void LeaderboardManager::SetPlayer(LeaderItem& player, int order, int score, const std::string& playerName, int flag) {
    SetPlayer(player, order, score);
    SetPlayer(player, playerName, flag);
}

LeaderItem* LeaderboardManager::NewPlayer(int order, int score, const std::string& playerName, int flag) {
    Engine::Node& copy = Engine::Instantiate(_leaderItem->GetNode(), _players);
    auto* item = copy.GetComponent<LeaderItem>();
    SetPlayer(*item, order, score);
    SetPlayer(*item, playerName, flag);
    return item;
}

LeaderItem* LeaderboardManager::NewPlayer(int order, int score) {
    const std::string name = NameGenerator::RandomName::GetName();
    const int flag = Engine::Random::Range(0, static_cast<int>(_flags.size()));
    return NewPlayer(order, score, name, flag);
}

void LeaderboardManager::RamdomizePlayer(LeaderItem& player) {
    const std::string name = NameGenerator::RandomName::GetName();
    SetPlayer(player, name, Engine::Random::Range(0, static_cast<int>(_flags.size())));
}

void LeaderboardManager::AddNewPlayer(int order, int score) {
    const std::vector<LeaderItem*> rows = Rows();
    if (rows.empty()) return;
    LeaderItem& last = *rows.back();
    RamdomizePlayer(last);
    SetPlayer(last, order, score);
    last.GetNode().SetAsFirstSibling();
}

// The gain of a level.

void LeaderboardManager::GainStars(int stars) { StartSequence(AnimateLeaderboard(stars)); }

Engine::Sequence LeaderboardManager::AnimateLeaderboard(int newScore) {
    LeaderItem* player = _playerItem;
    _lastGain = newScore;
    // The rows below the player move a little, each staying below the row above it.
    {
        const std::vector<LeaderItem*> rows = Rows();
        for (int i = std::max(0, _playerIndex); i + 1 < static_cast<int>(rows.size()); ++i) {
            LeaderItem& below = *rows[static_cast<size_t>(i + 1)];
            if (Engine::Random::Value() > 0.5f) RamdomizePlayer(below);
            below.SetScore(Engine::Random::Range(below.Score, rows[static_cast<size_t>(i)]->Score));
        }
    }
    const int64_t from = player->Score;
    const int64_t to = from + newScore;
    // Until the end stores the board, this is what leaving the recap stores.
    _pendingBoard = FormatBoard(Clamped(to));

    const int64_t gap = to - _startScore;
    const int64_t jump = std::max(1, _maxScoreJump);
    int64_t places = gap >= 1 ? (gap + jump - 1) / jump : 0;
    places = std::min<int64_t>({places, _maxPlayersCount, static_cast<int64_t>(_startOrder) - 1});
    double step = places >= 1 ? static_cast<double>(gap) / static_cast<double>(places) : 0.0;
    Engine::Log::Info(Engine::Format("AnimateLeaderboard: +({0}) [{1}|{2}]", places, player->Order, player->Score));

    const std::vector<LeaderItem*> rows = Rows();
    const auto at = std::find(rows.begin(), rows.end(), player);
    // A climb needs the player's row in the list with a row above it to pass and one below it
    // to recycle onto the top.
    const bool canClimb = at != rows.end() && at != rows.begin() && at + 1 != rows.end();
    int64_t reach = 0;
    if (places <= 0 && canClimb)
        for (LeaderItem* row : rows)
            if (const int64_t ahead = static_cast<int64_t>(row->Score) - from; ahead >= 1 && ahead <= newScore) ++reach;
    if ((places <= 0 && reach == 0) || !canClimb) {
        Engine::Log::Info(Engine::Format("AnimateLeaderboard: +++({0})", newScore));
        co_await AddPlayerScore(newScore);
        SaveData(false);
        _pendingBoard.reset();
        co_return;
    }
    if (places <= 0) {
        Engine::Log::Info(Engine::Format("AnimateLeaderboard: ++({0})", reach));
        places = reach;
        // Rows reached by counting sit below the top row; the rows put on top rise from it by
        // the largest jump, so each scores at least as much as the row below it.
        step = std::max(0, _maxScoreJump);
    }

    co_await Engine::WaitSeconds(_startDelay);

    const int gapIndex = player->GetNode().SiblingIndex();
    player->GetNode().SetParent(_playerHolder, true);
    co_await Engine::NextFrame();

    auto* grid = _players->GetComponent<Engine::GridLayoutGroup>();
    auto* rect = _players->GetComponent<Engine::RectTransform>();
    const int restPadding = grid ? grid->Padding().Top : 0;
    float time = 0;
    const float scrollDelay =
        Engine::Mathf::Clamp(_scrollDuration / static_cast<float>(places), _scrollDelayRange.x, _scrollDelayRange.y);
    int order = _startOrder;
    double score = _startScore;
    auto rowAt = [this](int index) -> LeaderItem* {
        if (index < 0 || index >= _players->ChildCount()) return nullptr;
        return _players->Child(index)->GetComponent<LeaderItem>();
    };
    // The row the player is to pass next: the one just above its place. (Taking the row below
    // as the first one to pass would hand every climb a place it did not earn and leave the
    // player above a row it never passed.) Each place puts a row on top, so the next one to pass
    // is again the row just above the player's place.
    LeaderItem* under = rowAt(gapIndex - 1);

    while (time < _climbDuration) {
        time += Engine::Time::Delta();
        player->SetScore(Lerped(from, to, time / _climbDuration));
        co_await Engine::NextFrame();
        // Rank 1 is the top: rows put above it are hidden, and the player never joins them.
        if (!under || player->Order <= 1 || player->Score <= under->Score) continue;
        player->SetOrder(player->Order - 1);
        under->SetOrder(under->Order + 1);
        order -= 1;
        score += step;
        AddNewPlayer(order, Clamped(Engine::Mathf::RoundToInt(score)));
        if (player->Order < _playerIndex)
            co_await Scroll(scrollDelay, player, under);
        else
            co_await Scroll(scrollDelay, rect, grid, restPadding);
        under = rowAt(gapIndex - 1);
        Master::Audio::PlaySound(_stepSound);
    }

    // The player goes back right below the first row it did not pass.
    player->SetScore(Clamped(to));
    player->GetNode().SetParent(_players, false);
    player->GetNode().SetSiblingIndex(std::clamp(gapIndex, 0, _players->ChildCount() - 1));
    co_await Engine::NextFrame();

    Master::Audio::PlaySound(_finishSound);
    SaveData(false);
    _pendingBoard.reset();
}

Engine::Sequence LeaderboardManager::AddPlayerScore(int newScore) {
    const int64_t from = _playerItem->Score;
    const int64_t to = from + newScore;
    float time = 0;
    while (time < _scoreDuration) {
        time += Engine::Time::Delta();
        _playerItem->SetScore(Lerped(from, to, time / _scoreDuration));
        co_await Engine::NextFrame();
    }
}

Engine::Sequence LeaderboardManager::Scroll(float duration, LeaderItem* fromPlayer, LeaderItem* nextPlayer) {
    const Engine::Vector3 start = fromPlayer->GetNode().Position();
    const Engine::Vector3 end = nextPlayer->GetNode().Position();
    float time = 0;
    while (time < duration) {
        time += Engine::Time::Delta();
        fromPlayer->GetNode().SetPosition(start + (end - start) * std::min(1.0f, time / duration));
        co_await Engine::NextFrame();
    }
    fromPlayer->GetNode().SetPosition(end);
}

Engine::Sequence LeaderboardManager::Scroll(float duration, Engine::RectTransform* gridRect,
                                            Engine::GridLayoutGroup* grid, int gridPadding) {
    if (!grid) co_return;
    float time = 0;
    while (time < duration) {
        time += Engine::Time::Delta();
        Engine::RectPadding padding = grid->Padding();
        padding.Top =
            Engine::Mathf::RoundToInt(static_cast<float>(gridPadding) - grid->CellSize().y * (1.0f - time / duration));
        grid->SetPadding(padding);
        if (gridRect) Engine::LayoutRebuilder::MarkLayoutForRebuild(*gridRect);
        co_await Engine::NextFrame();
    }
    Engine::RectPadding padding = grid->Padding();
    padding.Top = gridPadding;
    grid->SetPadding(padding);
}

// Leaving while the rows still move.

void LeaderboardManager::StorePending() {
    if (!_pendingBoard) return;
    LeaderboardData(*_pendingBoard);
    _pendingBoard.reset();
}

void LeaderboardManager::OnDisable() { StorePending(); }

void LeaderboardManager::OnDestroy() {
    StorePending();
    if (Instance == this) Instance = nullptr;
}

void LeaderboardManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_players);
    map.Remap(_playerHolder);
    map.Remap(_dateText);
    map.Remap(_playerItem);
}

} // namespace Vantorel::Leaderboard
