#pragma once
// The scenery around the board: the worlds under one randomizer.

namespace Engine {
class Camera;
class Scene;
} // namespace Engine
namespace Helper {
class WorldRandomizer;
}
struct GameTuning;

namespace WorldScenery {

/// Draw orders of the scenery: far silhouettes, near ones, the side walls, all behind the
/// board's panel.
constexpr int FarOrder = -60;
constexpr int NearOrder = -50;
constexpr int WallOrder = -40;
constexpr int TrimOrder = -39;

/// Builds every world of `SceneLook::Worlds` (night city, reef, grove, dunes) as a child of one
/// `WorldRandomizer` node named "Worlds", with the change rule of the tuning. Each world has its
/// sky, its colours for the shared scenery materials, its own silhouettes and two side walls
/// that scroll down beside the board; on a screen taller than the reference frame its horizon
/// and sky ornaments rise into the band above the board as camera's view grows. Call after the
/// main camera exists.
Helper::WorldRandomizer& BuildWorlds(Engine::Scene& scene, const GameTuning& tuning, Engine::Camera& camera);

} // namespace WorldScenery
