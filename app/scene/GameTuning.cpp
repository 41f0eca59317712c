/*
 * Reads the tuning file into a GameTuning, refusing the whole file at the first fault. Fields
 * lists the accepted keys, each bound by pointer to the member it fills and carrying its limits.
 * ParseTuning walks the text line by line, finds the key in that table and lets ReadNumbers check
 * and store the values; afterwards it demands that every key was given, so a file never silently
 * leaves a default in place. LoadTuningFile adds only the reading from disk. The pointers aim into
 * one local tuning, which has to stay where it is until parsing ends.
 */
#include "app/scene/GameTuning.h"

#include <iterator>
#include <limits>
#include <map>
#include <type_traits>

#include <fmt/format.h>

#include "game/flow/DataFileText.h"
#include "game/shooter/ShooterBooster.h"

using Vantorel::LevelMap::LevelFileError;
using Vantorel::LevelMap::LevelFileResult;

// Whole-number targets are held as int pointers, so a list of std::int32_t can be bound only where
// the two are the same type. Elsewhere the build stops here.
static_assert(std::is_same_v<int, std::int32_t>, "rank XP is read through int targets");

// Ranks run from lowest to highest. Fields asks for no XP for the last tier of a tuning, so the
// position of the top rank matters.
std::vector<GameTuning::RankTier> GameTuning::RankLooks() {
    return {
        {"Bronze", Engine::Color::Hex(0xD08A4E), {}},
        {"Silver", Engine::Color::Hex(0xC8D2E0), {}},
        {"Gold", Engine::Color::Hex(0xFFD23F), {}},
        {"Platinum", Engine::Color::Hex(0x7FF0D8), {}},
        {"Diamond", Engine::Color::Hex(0x7FD8FF), {}},
        {"Master", Engine::Color::Hex(0xC77DFF), {}},
        // The top rank has no divisions: the climb ends there.
        {"Legend", Engine::Color::Hex(0xFF5E7E), {}},
    };
}

std::vector<std::string> GameTuning::NiceWords() {
    return {"Great!", "Awesome!", "Super!", "Brilliant!", "Fantastic!", "Wow!"};
}

namespace {

using Vantorel::LevelMap::DataText::ParseNumber;
using Vantorel::LevelMap::DataText::Quote;
using Vantorel::LevelMap::DataText::Trim;
using Vantorel::LevelMap::DataText::Words;

// The largest tuning file read: many times the shipped one.
constexpr std::uintmax_t MaxTuningFileBytes = 1024 * 1024;

// Longest line the file may hold; anything longer is a broken file.
constexpr size_t MaxLineLength = 256;
// With infinity as the limit the range test needs no special case, as no finite number lies beyond
// it. ReadNumbers also compares against it to choose the wording of a fault.
constexpr float Unbounded = std::numeric_limits<float>::infinity();
// Divisions of every rank below the top one.
constexpr size_t DivisionsPerRank = 5;

/// One key of the file: where its numbers go and what they may be.
struct Field {
    // The full name, with section and key joined by a dot, such as board.group_size.
    std::string Key;
    /// The targets, one per number, either all floats or all whole numbers.
    std::vector<float*> Floats;
    // Just one of the two lists is filled. ReadNumbers parses whole numbers when Floats is empty.
    std::vector<int*> Ints;
    // Both limits are inclusive and apply to each number of the key, not to their sum or spread.
    float Min = -Unbounded;
    float Max = Unbounded;
    /// A range: the first number may not be above the second.
    bool Ordered = false;

    // How many numbers the line must hold, no more and no fewer.
    size_t Count() const { return Floats.empty() ? Ints.size() : Floats.size(); }
};

// The helpers from here on differ in the type and number of targets and in whether order is
// checked. The target is kept by address, so it must outlive the field.
Field Number(std::string key, float& target, float min = -Unbounded, float max = Unbounded) {
    return {.Key = std::move(key), .Floats = {&target}, .Min = min, .Max = max};
}
Field Whole(std::string key, int& target, float min = -Unbounded, float max = Unbounded) {
    return {.Key = std::move(key), .Ints = {&target}, .Min = min, .Max = max};
}
// x receives the low end and y the high end; equal ends are accepted.
Field Range(std::string key, Engine::Vector2& target, float min = -Unbounded, float max = Unbounded) {
    return {.Key = std::move(key), .Floats = {&target.x, &target.y}, .Min = min, .Max = max, .Ordered = true};
}
// Like Range but with no order check, for two numbers that are not a low and a high end, so the
// first may be the larger.
Field Pair(std::string key, Engine::Vector2& target, float min = -Unbounded, float max = Unbounded) {
    return {.Key = std::move(key), .Floats = {&target.x, &target.y}, .Min = min, .Max = max};
}
Field WholeRange(std::string key, Engine::Vector2Int& target, float min = -Unbounded) {
    return {.Key = std::move(key), .Ints = {&target.x, &target.y}, .Min = min, .Ordered = true};
}
// Sizes the target before taking the addresses of its elements. Resizing the list afterwards would
// leave the field with dangling pointers, so a list may be bound only once.
Field List(std::string key, std::vector<float>& target, size_t count, float min = -Unbounded, float max = Unbounded) {
    target.assign(count, 0);
    Field field{.Key = std::move(key), .Min = min, .Max = max};
    for (float& value : target) field.Floats.push_back(&value);
    return field;
}
Field WholeList(std::string key, std::vector<int>& target, size_t count, float min = -Unbounded) {
    target.assign(count, 0);
    Field field{.Key = std::move(key), .Min = min};
    for (int& value : target) field.Ints.push_back(&value);
    return field;
}

// Binds one set of goal limits. It is called for two prefixes, so each key here appears twice in
// the file, as in goals.any_limit and goals.colour_limit.
void GoalFields(std::vector<Field>& fields, const std::string& prefix, ChallengeRange& range) {
    fields.push_back(Range(prefix + "limit", range.LimitRange, 0));
    fields.push_back(Range(prefix + "count_multiplier", range.CountMultiplier, 0));
    fields.push_back(Whole(prefix + "extra_until_level", range.ExtraStartingLevel, 0));
    fields.push_back(Pair(prefix + "extra_per_level", range.ExtraPerLevel, 0));
    // Only the cap itself is read; the pair's second number has no use.
    fields.push_back(Number(prefix + "max", range.MaxLimit.x, 0));
}

// Lowers the letters A to Z and leaves other bytes alone, so the keys do not depend on the
// system's locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

/// Every key of the file, bound to t; any and colour receive the two goal ranges.
std::vector<Field> Fields(GameTuning& t, ChallengeRange& any, ChallengeRange& colour) {
    // The order of the entries decides which key is reported first when several are missing.
    // Besides binding, this function sizes the lists inside the tuning.
    std::vector<Field> f;
    f.push_back(Whole("board.group_size", t.SequenceSize, 1));
    // Torque and gravity have no limits, so negative values are allowed; only their order is
    // checked.
    f.push_back(Range("board.drop_torque", t.DropTorque));
    f.push_back(Range("board.drop_gravity", t.DropGravity));
    f.push_back(Range("board.pop_delay", t.PopDelay, 0));
    f.push_back(Range("board.pop_delay_per_unit", t.PopDelayPerUnit, 0));
    f.push_back(Number("board.coin_chance", t.CoinChance, 0, 1));
    f.push_back(WholeRange("board.coins_per_drop", t.CoinsPerDrop, 0));
    f.push_back(Range("board.row_coin_factor", t.RowCoinFactor, 0));
    f.push_back(Number("board.score_per_bubble", t.ScorePerBubble, 0));
    f.push_back(Whole("board.pack_depth", t.LineDepth, 1));

    f.push_back(Number("launcher.shot_speed", t.ShotSpeed, 0));
    f.push_back(Number("launcher.spawn_seconds", t.SpawnSeconds, 0));
    // Zero or below: the upper limit is 0 and there is no lower one.
    f.push_back(Number("launcher.cancel_depth", t.CancelDepth, -Unbounded, 0));
    f.push_back(Number("launcher.cancel_seconds", t.CancelSeconds, 0));

    f.push_back(Number("boosters.rotate_seconds", t.RotateSeconds, 0));
    f.push_back(Number("boosters.swap_seconds", t.SwapSeconds, 0));
    f.push_back(Number("boosters.recolour_seconds", t.RecolourSeconds, 0));
    // Sized before the loop takes addresses into it. Prices are stored by booster id, not by place
    // in the list, so the ids have to run from 0 to one less than the number of boosters.
    t.BoosterPrices.assign(ShooterBoosters().size(), 0);
    for (const BoosterDefinition& booster : ShooterBoosters())
        f.push_back(Whole("boosters." + std::string(booster.TuningKey) + "_price",
                          t.BoosterPrices[static_cast<size_t>(booster.Id)], 0));

    // The position of a name here is its index in ShopPrices and ShopLevels, so reordering the
    // names would give one kind the prices of another.
    static constexpr const char* Kinds[] = {"outfit", "hat", "color", "rocket"};
    // The outer lists get their final size first, because growing them later would move the inner
    // lists that are already bound.
    t.ShopPrices.assign(4, {});
    t.ShopLevels.assign(4, {});
    for (size_t k = 0; k < 4; ++k) {
        f.push_back(WholeList("shop." + std::string(Kinds[k]) + "_prices", t.ShopPrices[k], 6, 0));
        f.push_back(WholeList("shop." + std::string(Kinds[k]) + "_levels", t.ShopLevels[k], 6, 0));
    }
    f.push_back(Whole("shop.quick_buy_diamonds", t.QuickBuyDiamonds, 1));
    f.push_back(Whole("shop.quick_buy_coins", t.QuickBuyCoins, 1));
    f.push_back(WholeList("upgrades.values", t.UpgradeValues, 3, 0));
    f.push_back(WholeList("upgrades.costs", t.UpgradeCosts, 3, 0));
    f.push_back(WholeList("upgrades.lock_levels", t.UpgradeLocks, 3, 0));

    f.push_back(Pair("flow.pre_finish_delay", t.PreFinishDelay, 0));
    f.push_back(Pair("flow.post_finish_delay", t.PostFinishDelay, 0));

    // These two fill the caller's ranges, not the tuning; ParseTuning spreads them over the
    // colours once the file is read.
    GoalFields(f, "goals.any_", any);
    GoalFields(f, "goals.colour_", colour);
    f.push_back(List("goals.difficulty_factor", t.DifficultyMultipliers, 3, 0));
    f.push_back(List("goals.difficulty_goal_share", t.DifficultyGoalShares, 3, 0, 1));

    // Adding 1 on the left leaves out the last tier and also copes with an empty list, where
    // size() - 1 would wrap round. A tier named Bronze takes the key ranks.bronze with five whole
    // numbers of at least 1.
    for (size_t r = 0; r + 1 < t.Ranks.size(); ++r)
        f.push_back(WholeList("ranks." + Lower(t.Ranks[r].Name), t.Ranks[r].DivisionXp, DivisionsPerRank, 1));
    f.push_back(Range("xp.win_factor", t.WinXpFactor, 0));
    f.push_back(Range("xp.loss_factor", t.LossXpFactor, 0));
    f.push_back(Whole("xp.per_star", t.XpPerStar, 0));

    // Built by hand, as no helper binds three separate whole numbers. Each must be 0 or more, in
    // any order.
    f.push_back({.Key = "leaderboard.reset_period",
                 .Ints = {&t.LeaderboardReset[0], &t.LeaderboardReset[1], &t.LeaderboardReset[2]},
                 .Min = 0});
    f.push_back(WholeRange("leaderboard.score_step", t.LeaderboardScoreStep, 0));
    f.push_back(Whole("leaderboard.max_score_jump", t.LeaderboardMaxJump, 1));
    f.push_back(Whole("leaderboard.max_places", t.LeaderboardMaxPlaces, 0));
    f.push_back(Number("leaderboard.start_delay", t.LeaderboardStartDelay, 0));
    f.push_back(Number("leaderboard.score_seconds", t.LeaderboardScoreSeconds, 0));
    f.push_back(Number("leaderboard.climb_seconds", t.LeaderboardClimbSeconds, 0));
    f.push_back(Number("leaderboard.scroll_seconds", t.LeaderboardScrollSeconds, 0));
    f.push_back(Range("leaderboard.place_seconds", t.LeaderboardPlaceSeconds, 0));
    f.push_back(Range("stars.score_per_goal", t.StarScorePerGoal, 0));
    f.push_back(Whole("start.shop_level", t.ShopLevel, 0));
    f.push_back(Whole("start.upgrades_level", t.UpgradesLevel, 0));
    f.push_back(Whole("world.change_min_level", t.WorldChangeMinLevel, 0));
    f.push_back(Number("world.change_ratio", t.WorldChangeRatio, 0, 1));

    const char* giftNames[] = {"coins", "diamonds"};
    // Stops at the shorter of the two lists. Gifts go by position: the first takes gift.coins_
    // keys and the second gift.diamonds_ keys, and a further one would keep the values it already
    // has.
    for (size_t g = 0; g < t.Gifts.size() && g < std::size(giftNames); ++g) {
        Vantorel::Gift::GiftItem& gift = t.Gifts[g];
        const std::string prefix = std::string("gift.") + giftNames[g] + "_";
        f.push_back(Range(prefix + "value", gift._value, 0));
        f.push_back(Whole(prefix + "extra_until_level", gift._extraMinLevel, 0));
        f.push_back(Pair(prefix + "extra_per_level", gift._extraPerLevel, 0));
        f.push_back(Range(prefix + "limit", gift._limit, 0));
        f.push_back(Whole(prefix + "multiple", gift._multiplier, 1));
    }
    f.push_back(Number("gift.open_seconds", t.GiftOpenSeconds, 0));
    f.push_back(Number("gift.collect_seconds", t.GiftCollectSeconds, 0));

    f.push_back(Number("roulette.speed", t.RouletteSpeed, 0));
    f.push_back(List("roulette.swing", t.RouletteSwing, 3, 0, 1));
    // A pair, not a range: each angle lies between -180 and 180, but the first may be larger than
    // the second.
    f.push_back(Pair("roulette.angles", t.RouletteAngles, -180, 180));
    f.push_back(List("roulette.thresholds", t.RouletteThresholds, GameTuning::RouletteSegments, 0, 2));
    return f;
}

// Copies the file name, so the error stays valid after the caller's text is gone.
LevelFileError Fault(std::string_view file, int line, std::string fault) {
    return {.File = std::string(file), .Line = line, .Fault = std::move(fault)};
}

/// Reads the numbers of one line into field; empty when all is well, else the fault.
std::string ReadNumbers(const Field& field, const std::vector<std::string_view>& words) {
    // The count is checked before anything is parsed, so the indexing below stays within both
    // lists.
    const size_t count = field.Count();
    if (words.size() != count)
        return fmt::format("{} takes {} number{}, found {}", field.Key, count, count == 1 ? "" : "s", words.size());
    std::vector<float> values;
    for (size_t i = 0; i < count; ++i) {
        float value = 0;
        if (field.Floats.empty()) {
            int whole = 0;
            // Text that does not parse as a whole number is refused here, before the target is
            // touched.
            if (!ParseNumber(words[i], whole))
                return "bad number " + Quote(words[i]) + " for " + field.Key + " (a whole number)";
            *field.Ints[i] = whole;
            // The float copy serves only the checks below; the int itself is already stored.
            value = static_cast<float>(whole);
        } else {
            if (!ParseNumber(words[i], value)) return "bad number " + Quote(words[i]) + " for " + field.Key;
            *field.Floats[i] = value;
        }
        // The value has been written by now, but a fault makes ParseTuning return the error and
        // drop the half-filled tuning. The wording names only the limits that exist:
        // launcher.cancel_depth given 1 reads "must be at most 0", while board.coin_chance given
        // 1.5 reads "must be between 0 and 1".
        if (value < field.Min || value > field.Max) {
            if (field.Max == Unbounded)
                return fmt::format("{} must be at least {}, found {}", field.Key, field.Min, words[i]);
            if (field.Min == -Unbounded)
                return fmt::format("{} must be at most {}, found {}", field.Key, field.Max, words[i]);
            return fmt::format("{} must be between {} and {}, found {}", field.Key, field.Min, field.Max, words[i]);
        }
        values.push_back(value);
    }
    // Runs after both numbers have passed their own limits. For an ordered key, 5 3 is refused and
    // 3 3 accepted.
    if (field.Ordered && values.size() == 2 && values[0] > values[1])
        return fmt::format("{} is a range: its first number may not be above its second", field.Key);
    return {};
}

} // namespace

// Returns either a complete tuning or the first fault with its line. The file name is used only in
// the fault.
LevelFileResult<GameTuning> ParseTuning(std::string_view text, std::string_view fileName) {
    GameTuning tuning;
    ChallengeRange any;
    ChallengeRange colour;
    // Binds the table to the three locals above, so they must not be moved or have their lists
    // resized while it is in use.
    const std::vector<Field> fields = Fields(tuning, any, colour);
    std::map<std::string, int, std::less<>> seen; // key -> line

    std::string section;
    int lineNo = 0;
    Vantorel::LevelMap::DataText::LineReader reader(text);
    std::string_view raw;
    while (reader.Next(raw)) {
        lineNo = reader.Line();
        // Measured on the raw line, so a long comment counts too.
        if (raw.size() > MaxLineLength) return Fault(fileName, lineNo, "line is too long");
        // Everything from the first # on is dropped. Without one, find gives npos and substr keeps
        // the whole line.
        const std::string_view line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;

        if (line.front() == '[') {
            // Three characters is the shortest section, as in [a], so [] is refused.
            if (line.back() != ']' || line.size() < 3) return Fault(fileName, lineNo, "bad section " + Quote(line));
            section = std::string(Trim(line.substr(1, line.size() - 2)));
            bool known = false;
            // No separate list of sections exists: a name is known when some key starts with it
            // and a dot. The dot keeps [boa] from matching board.
            for (const Field& field : fields) known = known || field.Key.rfind(section + ".", 0) == 0;
            if (!known) return Fault(fileName, lineNo, "unknown section " + Quote(line));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return Fault(fileName, lineNo, "expected \"key = numbers\", found " + Quote(line));
        const std::string_view name = Trim(line.substr(0, equals));
        if (name.empty() || Words(name).size() != 1) return Fault(fileName, lineNo, "bad key " + Quote(name));
        // Before the first section a key needs its full dotted name. Under [board], group_size
        // becomes board.group_size, while writing the full name there would double the prefix and
        // be unknown.
        const std::string key = section.empty() ? std::string(name) : section + "." + std::string(name);
        const Field* field = nullptr;
        for (const Field& f : fields)
            if (f.Key == key) field = &f;
        if (!field) return Fault(fileName, lineNo, "unknown key " + Quote(key));
        // Compares full names, so a repeat is caught even when its section is opened a second
        // time.
        if (auto first = seen.find(key); first != seen.end())
            return Fault(fileName, lineNo,
                         "key " + Quote(key) + " given twice (first on line " + std::to_string(first->second) + ")");
        seen.emplace(key, lineNo);
        // Splits at the first equals sign only; a second one lands among the numbers and fails
        // there.
        if (std::string fault = ReadNumbers(*field, Words(line.substr(equals + 1))); !fault.empty())
            return Fault(fileName, lineNo, std::move(fault));
    }
    const int lastLine = lineNo > 0 ? lineNo : 1;
    for (const Field& field : fields)
        if (!seen.contains(field.Key)) return Fault(fileName, lastLine, "missing key " + Quote(field.Key));

    // Each entry starts as a copy of the colour range, then the first is replaced by the one for
    // any colour. The order of these two steps matters, as assign overwrites the whole list.
    tuning.GoalRanges.assign(static_cast<size_t>(BubbleColorCount), colour);
    tuning.GoalRanges[0] = any;
    return tuning;
}

LevelFileResult<GameTuning> LoadTuningFile(const std::filesystem::path& path) {
    std::string text;
    if (std::string fault = Vantorel::LevelMap::DataText::ReadFile(path, text, MaxTuningFileBytes, "the tuning file");
        !fault.empty())
        return Fault(path.string(), 0, std::move(fault));
    return ParseTuning(text, path.string());
}
