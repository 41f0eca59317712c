#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/PictureLibrary.h"

/// The game's colours and the pictures it draws in code at start (no image files).
namespace SceneLook {

// The sky behind the board, top to bottom.
inline const Engine::Color SkyTop = Engine::Color::Hex(0x3B2A8C);
inline const Engine::Color SkyBottom = Engine::Color::Hex(0x101A44);
/// The board's panel and the faint lines between its cells, both opaque (cheap to fill).
inline const Engine::Color BoardPanel = Engine::Color::Hex(0x100E33);
inline const Engine::Color GridLine = Engine::Color::Hex(0x1E1C48);
inline const Engine::Color Rail = Engine::Color::Hex(0x7563E0);
inline const Engine::Color DangerLine{1.0f, 0.3f, 0.38f, 0.85f};

// UI.
inline const Engine::Color Panel = Engine::Color::Hex(0x5A3FC8);
inline const Engine::Color PanelDark = Engine::Color::Hex(0x2A1F66);
inline const Engine::Color PanelEdge = Engine::Color::Hex(0xB9A8FF);
inline const Engine::Color Pill{0.08f, 0.06f, 0.22f, 0.78f};
inline const Engine::Color Ink = Engine::Color::White();
inline const Engine::Color SoftInk{0.82f, 0.8f, 1.0f, 1};
inline const Engine::Color Shadow{0.05f, 0.02f, 0.15f, 0.85f};
inline const Engine::Color Gold = Engine::Color::Hex(0xFFD23F);
inline const Engine::Color Orange = Engine::Color::Hex(0xFF9F1C);
inline const Engine::Color Green = Engine::Color::Hex(0x2ECC71);
inline const Engine::Color Red = Engine::Color::Hex(0xFF4D5E);
inline const Engine::Color Sky = Engine::Color::Hex(0x3FB8F0);
inline const Engine::Color Dim{0.03f, 0.02f, 0.1f, 0.62f};
inline const Engine::Color Off = Engine::Color::Hex(0x5C5A78);

// Picture names (see `RegisterPictures`).
inline constexpr std::string_view CoinPicture = "Coin";
inline constexpr std::string_view StarPicture = "Star";
inline constexpr std::string_view DiamondPicture = "Diamond";
/// A bubble of every colour: the icon of the any-colour goal.
inline constexpr std::string_view AnyBubblePicture = "AnyBubble";

/// Puts the game's pictures in the picture library, once per program (later calls do nothing);
/// each is painted the first time it is drawn.
void RegisterPictures();

/// Paints a size x size picture from shader (the colour, straight alpha, at a point of the unit
/// square, y down), with 4 x 4 samples a pixel so every edge is smooth.
Engine::Picture PaintPicture(int size, const std::function<Engine::Color(float x, float y)>& shader);

} // namespace SceneLook

namespace SceneLook {

/// One world of scenery around the board: its sky and the colours it gives the shared scenery
/// materials. Everything beside and below the board stays dark, so every bubble colour keeps
/// standing out against it.
struct WorldLook {
    const char* Name;
    /// The sky from top to bottom; a world with `SolidSky` clears to its fog colour instead.
    Engine::Color SkyTop;
    Engine::Color SkyBottom;
    bool SolidSky = false;
    /// Distant scenery fades into the fog.
    Engine::Color Fog;
    /// The shared scenery materials: the side walls, their trim, the far and near silhouettes
    /// and the small lights (moon, lanterns, sun).
    Engine::Color Wall;
    Engine::Color Trim;
    Engine::Color Far;
    Engine::Color Near;
    Engine::Color Glow;
};

/// The game's worlds in the randomizer's child order: night city, reef, grove, dunes.
inline const WorldLook Worlds[] = {
    {"NightCity", SkyTop, SkyBottom, false, Engine::Color::Hex(0x1A1C55), Engine::Color::Hex(0x17123F),
     Engine::Color::Hex(0x2B2466), Engine::Color::Hex(0x2A2670), Engine::Color::Hex(0x1B1748),
     Engine::Color::Hex(0xD9D2FF)},
    {"Reef", Engine::Color::Hex(0x0E4F66), Engine::Color::Hex(0x06182E), true, Engine::Color::Hex(0x0A2B45),
     Engine::Color::Hex(0x082238), Engine::Color::Hex(0x153C4E), Engine::Color::Hex(0x0E3A50),
     Engine::Color::Hex(0x0B2F3A), Engine::Color::Hex(0x2E6B78)},
    {"Grove", Engine::Color::Hex(0x4FA98A), Engine::Color::Hex(0x0A2418), false, Engine::Color::Hex(0x173F2E),
     Engine::Color::Hex(0x0F2A1C), Engine::Color::Hex(0x1A3D2A), Engine::Color::Hex(0x143A28),
     Engine::Color::Hex(0x123321), Engine::Color::Hex(0xF2B45A)},
    {"Dunes", Engine::Color::Hex(0xF08A4B), Engine::Color::Hex(0x2A0B33), false, Engine::Color::Hex(0x5A1F45),
     Engine::Color::Hex(0x2A1028), Engine::Color::Hex(0x43193A), Engine::Color::Hex(0x4A1C3E),
     Engine::Color::Hex(0x2E0F2C), Engine::Color::Hex(0xFFB86B)},
};

} // namespace SceneLook
