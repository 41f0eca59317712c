#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/economy/ItemType.h"

/// The shop's catalogue as the player sees it: each kind's six items with their names,
/// colours and pictures, all drawn in code at start.
namespace ShopLook {

/// Items of each kind.
inline constexpr int ItemsPerKind = 6;

/// The item's shown name ("STRIPES", "CROWN", ...).
const char* ItemName(Master::ItemType type, int index);
/// The picture of the item's shop card.
std::string IconPicture(Master::ItemType type, int index);
/// The outfit's pattern, worn on the torso and limbs (white and grey, tinted by the colour).
std::string PatternPicture(int outfit);
/// The hat as worn on the head.
std::string HatPicture(int hat);
/// The tint of a colour item.
Engine::Color SkinColor(int color);
/// The launcher's glow and base colours of a rocket item.
Engine::Color RocketGlow(int rocket);
Engine::Color RocketBase(int rocket);

/// Draws every picture above into the picture library, once per program.
void RegisterPictures();

} // namespace ShopLook
