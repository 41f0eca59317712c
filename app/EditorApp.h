#pragma once

struct CommandLine;

/// `--edit FILE`: the layout editor in a window, or (with --screenshot) drawn into a PNG. A file
/// that does not load opens nothing: the loader's message goes to standard error (exit 2).
int RunEditor(const CommandLine& options);
