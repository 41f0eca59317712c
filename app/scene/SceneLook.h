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
