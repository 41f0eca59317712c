#pragma once

struct CommandLine;

/// The game in a desktop window: portrait 540 x 960 points (resizable, high-DPI, F11 for full
/// screen), 60 frames a second, mouse and touch, sound mixed on SDL's audio device, the save in
/// the user's data folder. Losing the focus or being minimised pauses the game. Returns the exit status.
int RunDesktop(const CommandLine& options, double startSeconds);
