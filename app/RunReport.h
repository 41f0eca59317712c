#pragma once
#include <cstdint>
#include <string>

struct BotRunResult;

/// The headless run's report as JSON: each level (stored level, record, won, shots, boosters,
/// frames, score, stars, coins gained, coins spent on boosters, boosters bought, XP, the multiplier the
/// roulette stopped on), the totals, the stored level and coins afterwards,
/// and whether the run failed.
std::string RunReportJson(const BotRunResult& result, std::uint32_t seed, int levelsAsked);

/// Whether a file can be written at path before any work goes into it: an existing file that
/// is not a folder and may be written, or a new one in a folder that exists and may be
/// written. When not, reason says why.
bool CanWriteFile(const std::string& path, std::string& reason);

/// Writes text to path, checking the write, the flush and the close (a full disk shows only
/// there); false with the reason when any fails.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& reason);
