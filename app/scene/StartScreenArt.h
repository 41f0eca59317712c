#pragma once
#include <string>
#include <string_view>

#include "game/board/BubbleColor.h"

/// The pictures of the start screen, the on-screen finger and the colour-blind symbols, drawn in
/// code into the picture library.
namespace StartScreenArt {

inline constexpr std::string_view GiftPicture = "Gift";
inline constexpr std::string_view PadlockPicture = "Padlock";
inline constexpr std::string_view FingerPicture = "Finger";
/// Where the fingertip lies in the finger picture, as fractions from its bottom left.
inline constexpr float FingerTipX = 0.32f;
inline constexpr float FingerTipY = 0.88f;

/// The icon of a level type (0 Normal, 1 Hard, 2 VeryHard) on the level strip.
std::string LevelTypePicture(int type);
/// The white symbol with a dark outline of a bubble colour: Blue a circle, Yellow a triangle,
/// Red a square, Green a diamond, Pink a star, Cyan a cross; empty for None.
std::string SymbolPicture(BubbleColor color);

/// Draws them all, once per program (later calls do nothing).
void RegisterPictures();

} // namespace StartScreenArt
