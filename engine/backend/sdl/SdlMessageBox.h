#pragma once
#include <string>

namespace Engine {

/// Shows the desktop's own modal dialog with an error and waits until it is closed. For faults
/// that stop the program before its window opens (a broken data file). Returns false when no
/// dialog can be shown (no display); the caller has printed the message anyway.
bool ShowErrorBox(const std::string& title, const std::string& message);

} // namespace Engine
