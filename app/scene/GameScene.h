#pragma once
#include "app/scene/GameConfig.h"

namespace Engine {
class Scene;
}

/// Builds the game's scene into scene (call it from the scene's builder, so every reload
/// builds it again): the camera and the world's look, the board with its grid, limit, kill zone,
/// sticky ceiling, drop area and danger line, the launcher with its next-shape slot, preview
/// line and shadow, every manager with its authored values and events wired (game flow, board,
/// goals, player data, loot, floating texts, sound, launcher, ranks, recap, analytics), the HUD,
/// the goals panel, the booster bar, the start control, the gift panel, the pause panel with
/// its switches and the recap panel with its roulette. The canvas and the camera take the frame size from `Engine::Canvas`'s
/// screen size, which the program sets before building.
void BuildGameScene(Engine::Scene& scene, const GameConfig& config);
