#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Material.h"
#include "game/board/BubbleColor.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Grid;
class ParticleSystem;
} // namespace Engine

class Bubble;
class BlockShape;
class BubbleArea;
class Builder;
class Challenge;
class Shooter;

/// The board controller, one per scene: takes a level's layout onto the board grid, creates
/// bubbles and shapes, resolves every landing (colour groups, full rows, the removal wave,
/// rewards, falling bubbles), runs the row and column booster actions and ends the level.
/// Board bubbles are the active `Bubble`s under `_bubblesArea` on the board layer; removed and
/// falling ones move to `_dropLayer` under `_dropArea` at once, so later searches miss them.
class BubbleManager : public Engine::Behaviour<BubbleManager> {
public:
    /// The scene's board controller: the first live one, published at creation.
    static inline BubbleManager* Instance = nullptr;
    /// The four neighbour directions of every board search: left, right, up, down.
    static inline std::array<Engine::Vector3, 4> Directions{Engine::Vector3{-1, 0, 0}, Engine::Vector3{1, 0, 0},
                                                            Engine::Vector3{0, 1, 0}, Engine::Vector3{0, -1, 0}};

    // Authored: set-up.
    /// The launcher, stopped and hidden at the end of the level.
    Shooter* _shooter = nullptr;
    /// Raised when the board is ready for the launcher's next shape: once the layout is set up,
    /// and after every resolved landing while the level goes on. The scene wires it to the
    /// launcher (`Shooter::CreateNextShape`).
    Engine::Event<> _onNextShape;
    /// Marker placed at the height of the layout's top row; the compression packs up to it.
    Engine::Node* _lastLine = nullptr;
    /// Board width in cells, centred on x = 0; a row this long is complete.
    int _lineSize = 8;
    /// The grid bubbles are snapped to; snapping is off while its node is inactive.
    Engine::Grid* _grid = nullptr;
    /// Creates bubbles and shapes.
    Builder* _builder = nullptr;
    /// Parent of everything on the board: the layout and every landed bubble.
    Engine::Node* _bubblesArea = nullptr;
    /// Colour material per `BubbleColor` value, entry 0 for None.
    std::vector<Engine::MaterialPtr> _materials;

    // Authored: resolution.
    /// The level goals every removed bubble is registered with.
    Challenge* _challenge = nullptr;
    /// Least size of a colour group, and of the removal list, for a removal.
    int _sequenceSize = 3;
    /// Danger line (world y): a landing that removes nothing loses the level when one of its
    /// new bubbles lies below it.
    float _gameOverOffset = 0;
    /// Burst shown where a bubble is removed (a template).
    Engine::ParticleSystem* _bubbleParticles = nullptr;
    /// Parent of bubbles being removed or falling; not under `_bubblesArea`.
    Engine::Node* _dropArea = nullptr;
    /// Layer of bubbles being removed or falling; outside the neighbour-ray and line masks.
    int _dropLayer = 0;
    /// Spin of a falling bubble, drawn from [x, y].
    Engine::Vector2 _dropTorque;
    /// Gravity scale of a falling bubble, drawn from [x, y].
    Engine::Vector2 _dropGravity;
    /// Base delay before a listed bubble pops, seconds, drawn from [x, y].
    Engine::Vector2 _dropDelay;
    /// Extra delay per world unit from the first listed bubble, seconds, drawn from [x, y].
    Engine::Vector2 _distanceDelay;
    /// Played when a landing is resolved.
    Master::SimpleSound _newBubblesSound;
    /// Played after each falling check.
    Master::SimpleSound _floatingSound;
    /// Played for each removed bubble.
    Master::SimpleSound _destroySound;
    /// Chance in [0, 1] of a coin drop for a bubble that counted toward a goal.
    float _dropChance = 0;
    /// Coins of one drop: an integer in [x, y).
    Engine::Vector2Int _dropLoot;
    /// Factor on the coins of a bubble of a completed row, drawn from [x, y].
    Engine::Vector2 _lineMultiplier;
    /// Extra share of coins on every coin drop (0.1: ten percent more); the fractions carry
    /// over from drop to drop. Raised by the coin upgrades at the level's start.
    float _coinBonus = 0;
    /// Chance in [0, 1] that a coin drop brings one diamond too. Raised by an upgrade.
    float _diamondChance = 0;
    /// Level score of one removed bubble per bubble of its removal: a removal of n bubbles adds
    /// ceil(`_sequenceScore` x n) to the level score for each of them as it pops (not for
    /// silent removals).
    float _sequenceScore = 0;

    // Authored: lines.
    /// How far below the top row the compression reaches, in cells.
    int _lineDepth = 12;
    /// Layers the row and column casts hit: the board bubbles' layer only.
    Engine::LayerMask _lineLayer = 0;

    // Set-up.
    /// Takes the layout onto the board (re-parented, snapped, colours noted, top row marked)
    /// and asks for the first shape (`_onNextShape`). Once per level, when play begins.
    void SetupArea(BubbleArea* bubbleArea);
    /// A new, non-sticky bubble of template index (its colour value) under parent at the world
    /// position. Called by a landing shape.
    Bubble* InstantiateNewBubble(Engine::Node* parent, const Engine::Vector3& position, int index);
    /// A new shape of template index (-1: at random) under parent at the world position,
    /// coloured from the level's colours. Called by the shooter.
    BlockShape* InstantiateNewShape(Engine::Node* parent, const Engine::Vector3& position, int index);
    /// Recolours a shape with up to `GetRandomColorsCount` of the level's starting colours,
    /// picked in random order. Called by shape creation and the recolour booster.
    void Randomize(BlockShape* blockShape);
    /// The colour material of color (`_materials`[color]); empty outside the table.
    Engine::MaterialPtr GetMaterial(BubbleColor color) const;
    Engine::MaterialPtr GetMaterial(int color) const;
    /// Every active bubble under `_bubblesArea`, depth first.
    std::vector<Bubble*> GetAllBubbles() const;
    /// Every active bubble under area, depth first.
    static std::vector<Bubble*> GetAllBubbles(Engine::Node* area);
    /// Snaps the bubble to the grid and moves it under `_bubblesArea`, keeping world placement.
    void SetAsBubbleAreaChild(Bubble* bubble);
    /// The colours of the layout the level began with; shapes take their colours from them.
    const std::vector<BubbleColor>& StartingColors() const { return _startingColors; }

    // Resolution.
    /// Resolves a landing: snaps the new bubbles, lists groups and full rows, removes them in a
    /// wave and drops what hangs from no anchor, or tests the danger line when nothing goes;
    /// then asks for the next shape (`_onNextShape`) unless the level is over. Run on this
    /// component; a landing shape starts it through `OnNewBubbles`.
    Engine::Sequence CheckNewBubble(std::vector<Bubble*> bubbles);
    /// Starts `CheckNewBubble` with one bubble.
    void OnNewBubble(Bubble* bubble);
    /// Starts `CheckNewBubble` with the given bubbles.
    void OnNewBubbles(std::vector<Bubble*> bubbles);
    /// The group search: appends current and, depth first, every same-coloured bubble joined
    /// to it across cell sides that is not yet listed.
    static void CheckBubbleSequence(std::vector<Bubble*>& list, Bubble* current);
    /// Starts the removal of every listed bubble in a wave from the first one; silent removals
    /// register nothing (no goals, stars, coins or score). Logs "DestroyBubbles x{n}".
    void DestroyBubblesInSequence(const std::vector<Bubble*>& list, bool isSilent);
    /// The falling check: every bubble no chain of bubbles links to an anchor falls.
    void DropFloatingBubbles();
    /// The removal list of the last search (read it in the frame it was filled).
    const std::vector<Bubble*>& BubbleSequence() const { return _bubbleSequence; }

    // Lines and end of level.
    /// The row cast across the whole board at world height position into the reused buffer;
    /// count receives how many hits (nearest the left edge first) were recorded.
    const std::vector<Engine::RaycastHit2D>& CheckBubbleLine(float position, int& count);
    /// The row test: when current's row holds at least minLineSize bubbles, every one of them
    /// is marked `isLined` and appended to list unless already there.
    void CheckBubbleLine(std::vector<Bubble*>& list, int minLineSize, Bubble* current);
    /// Ends the level once (later calls do nothing): stops and hides the launcher and reports
    /// the result to the game manager. Logs "Game Over!".
    void GameOver(bool isWin);
    /// Whether the level has ended.
    bool IsGameOver() const { return _isGameOver; }
    /// Removes the lowest row silently (booster); no falling check follows.
    Engine::Sequence DestroyLastLine();
    /// Packs every column up against the top row (booster), up to `_lineDepth` cells deep.
    Engine::Sequence CompressArea();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void AddArea(BubbleArea* area);
    void SnapAreaToGrid(Engine::Node& parent);
    void SnapChildrenToGrid(Engine::Node& parent);
    void SnapToNearestGridPosition(Engine::Node& node) const;
    Engine::Sequence DestroyBubbleInSequence(Bubble* bubble, float delay, bool isSilent, int score);
    void DestroyBubble(Bubble* bubble);
    void RegisterBubble(Bubble* bubble, int score);
    void TryDropLoot(Bubble* bubble, float dropChance);
    void SetBubbleConnected(Bubble* bubble);
    /// The group search from current, where the bubbles marked with search count as listed.
    static void CollectSequence(std::vector<Bubble*>& list, Bubble* current, std::uint64_t search);
    void DropBubble(Bubble* bubble);
    /// Gravity, collider, dynamic body, spin and no constraints: a bubble already off the board falls.
    void SetFalling(Bubble* bubble);
    /// Takes a bubble off the board: drop layer, drop area, world placement kept.
    void MoveToDropArea(Bubble* bubble);

    std::vector<Bubble*> _bubbleSequence;
    /// Result buffer of the row cast, `_lineSize` hits, made at creation.
    std::vector<Engine::RaycastHit2D> _lineHits;
    std::vector<BubbleColor> _startingColors;
    bool _isGameOver = false;
    /// The coin fractions `_coinBonus` has earned but not yet paid.
    float _coinCarry = 0;
};
