#pragma once
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "game/board/BubbleColor.h"
#include "game/board/BubblePalette.h"

namespace Engine {
class Scene;
class ParticleSystem;
} // namespace Engine

class Bubble;
class BlockShape;

/// Indices of the shipped block-shape templates in `BoardTemplates::Shapes` (and in a
/// builder's `_shapeTemplates`), for preset lists and tests.
namespace ShapeIndex {
inline constexpr int DominoH = 0;   ///< two cells side by side
inline constexpr int DominoV = 1;   ///< two cells one above the other
inline constexpr int TriominoI = 2; ///< three in a row
inline constexpr int TriominoL = 3; ///< three, bent
inline constexpr int TetrominoI = 4;
inline constexpr int TetrominoO = 5;
inline constexpr int TetrominoT = 6;
inline constexpr int TetrominoS = 7;
inline constexpr int TetrominoZ = 8;
inline constexpr int TetrominoL = 9;
inline constexpr int TetrominoJ = 10;
inline constexpr int Count = 11;
} // namespace ShapeIndex

/// The board's scene data as templates of one scene (they go with the scene's contents).
struct BoardTemplates {
    /// One material per `BubbleColor` value; entry 0 is the neutral None look.
    std::vector<Engine::MaterialPtr> Materials;
    /// The same materials as the palette every bubble and cell template wears.
    BubblePalettePtr Palette;
    /// One bubble template per `BubbleColor` value (entry 0 a None bubble): a kinematic body
    /// with its position held, a circle collider of radius 0.5, a glossy circle renderer of
    /// the colour's material, tag "Bubble", layer `Layers::Board`.
    std::vector<Bubble*> Bubbles;
    /// The shape templates in `ShapeIndex` order: a root with a dynamic body that does not
    /// turn, and two to four unit cells tagged "Block" on `Layers::Shapes`, each with a box
    /// collider a little smaller than the cell and a rounded-box renderer.
    std::vector<BlockShape*> Shapes;
    /// The names of the shapes, in the same order.
    std::vector<std::string> ShapeNames;
    /// The burst shown where a bubble pops (the board gives it the bubble's material).
    Engine::ParticleSystem* BubbleParticles = nullptr;
};

/// The colour of a bubble colour's material.
Engine::Color BubbleDisplayColor(BubbleColor color);

/// Makes the board's templates in scene (call from the scene's builder, before the board that
/// uses them). The cells' colours are set when a shape is made (`BubbleManager::Randomize`).
BoardTemplates CreateBoardTemplates(Engine::Scene& scene);
