#pragma once

struct CommandLine;

/// `--balance`: plays every level of the range --runs times, each play a headless run of this
/// program in its own process (--jobs at once, one per core by default), with a progress bar
/// on standard error; then writes the HTML report and a CSV beside it, and prints the table.
int RunBalance(const CommandLine& options, const char* argv0);
