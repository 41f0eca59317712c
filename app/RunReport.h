#pragma once
#include <cstdint>
#include <string>

struct BotRunResult;

/// The headless run's report as JSON: each level (stored level, record, won, shots, boosters,
/// frames, score, stars, coins gained, coins spent on boosters, boosters bought, XP), the totals, the stored level and coins afterwards,
/// and whether the run failed.
std::string RunReportJson(const BotRunResult& result, std::uint32_t seed, int levelsAsked);

/// Writes text to path; false when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text);
