#pragma once

struct CommandLine;

/// The bot plays options.Levels levels without a window; one line per level, a summary and,
/// when asked, a JSON report. Returns the exit status: 0, or 1 when the run failed, 2 when it
/// could not start (a bad level file).
int RunHeadless(const CommandLine& options);

/// Runs options.Frames frames (the bot playing when asked) and draws the last into a PNG of
/// options.Width x options.Height with SDL's software renderer. Returns the exit status.
int RunScreenshot(const CommandLine& options);
