#pragma once
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Animator;
class Camera;
class LineRenderer;
} // namespace Engine

class BlockShape;

/// The launcher at the bottom of the screen. It holds the current shape (loaded, in the
/// launcher) and the next shape (waiting at `_nextShapePosition`). While the primary pointer is
/// held it follows the pointer sideways within its bounds and previews the landing with a line
/// (and, in shadow mode, a look-only copy of the shape); releasing fires the current shape with
/// one impulse along the gun. Dragging below the launcher cancels the aim. The board asks for
/// the next shape after every resolved landing (`SpawnNextShape`).
///
/// It also carries the boosters: rotate, recolour, compress, clear a line and swap. Each runs
/// as a sequence with the enabled flag off, so no aim and no other booster can start meanwhile.
/// The shape boosters (rotations, recolour, swap) need a loaded shape: see `CanUseShapeBooster`.
///
/// The launcher node's local position (0, 0, 0) is its home; its parent node is the launcher
/// assembly, pulsed by the recolour booster and hidden when the level ends.
class Shooter : public Engine::Behaviour<Shooter> {
public:
    // Authored: aiming and firing.
    /// Its up direction is the firing direction.
    Engine::Node* _gun = nullptr;
    /// The firing impulse along the gun (kilogram world units per second). The shapes' bodies
    /// weigh 1 kilogram, so this is also their launch speed in world units per second.
    float _speed = 6;
    /// Seconds for the next shape to move from the slot into the launcher.
    float _spawnDuration = 0;
    /// The next-shape slot: new shapes are created as its children at its position.
    Engine::Node* _nextShapePosition = nullptr;
    /// Leftmost (x) and rightmost (y) launcher x, before the shape's extent is taken off.
    Engine::Vector2 _positionBounds;
    /// The current shape's extent: smallest (x) and largest (y) cell x relative to the launcher
    /// at home. Refreshed when an aim starts in shadow mode; authored otherwise.
    Engine::Vector2 _shapeBounds;
    /// The loaded shape's room about the launcher at home: lowest (x, y) and highest (x, y)
    /// corner, world units from the launcher's position. A shape that would reach out of it is
    /// shown smaller while it waits to be fired (whatever its turn) and flies at full size.
    /// Equal corners: no limit.
    Engine::Vector2 _launcherSpaceMin;
    Engine::Vector2 _launcherSpaceMax;
    /// The waiting shape's room about the slot, in the same manner (the next-shape panel).
    Engine::Vector2 _slotSpaceMin;
    Engine::Vector2 _slotSpaceMax;
    /// Drawn size of one cell at full size, world units: what must fit in those rooms.
    float _cellSize = 1;

    // Authored: presets.
    /// Take shapes from `_blockList` in order instead of at random (the list must not be empty).
    bool _usePreset = false;
    /// Shape template indices, used in a cycle from the first in every level.
    std::vector<int> _blockList;

    // Authored: manipulation.
    /// Optional: gets the boolean parameter "Aiming".
    Engine::Animator* _shooterAnimator = nullptr;
    /// Euler angles (degrees) added by one right rotation; a left rotation adds the negation.
    Engine::Vector3 _rotationStep;
    /// Seconds of one rotation.
    float _rotationDuration = 0.15f;
    /// Seconds of one swap.
    float _swapDuration = 0.2f;
    /// Seconds of the recolour pulse.
    float _randomizeDuration = 0.2f;
    /// The recolour pulse over [0, 1]: 0 is full size, 1 shrunk to nothing.
    Engine::AnimationCurve _randomizeCurve;

    // Authored: sounds.
    /// Played when a shape is fired.
    Master::SimpleSound _shootSound;
    /// Played when an aim is cancelled.
    Master::SimpleSound _cancelSound;

    // Authored: shadow.
    /// Shadow mode: show a shadow copy of the shape and preview with the shape's own box cast.
    bool _shadowCast = false;
    /// Give the shadow's cells the None colour.
    bool _resetShadowColors = false;
    /// Local scale of the shadow shape.
    Engine::Vector3 _shadowScale;

    // Authored: preview.
    /// Box size (world units) each cell casts in shadow mode.
    Engine::Vector2 _shapeBoxSize;
    /// The preview line, drawn (enabled) exactly while aiming; its points are written in world
    /// space, so it must use world space.
    Engine::LineRenderer* _previewLine = nullptr;
    /// What the plain preview ray can hit.
    Engine::LayerMask _previewLayer = 0;
    /// What the shadow-mode box casts can hit.
    Engine::LayerMask _shapeLayer = 0;

    // Authored: cancel.
    /// The aim is cancelled when the pointer's world y minus the launcher's y falls below this
    /// (world units; negative: below the launcher).
    float _cancelThreshold = 0;
    /// Seconds for the launcher to glide home after a cancel.
    float _cancelDuration = 0;

    // Run time.
    /// A loaded shape may be aimed and fired. Off while loading and while a shot flies.
    bool CanShoot = false;

    // Aiming, firing and loading.
    /// Loads the next shape: it slides from the slot into the launcher while a new next shape
    /// grows at the slot (the first spawn of a level creates both). `CanShoot` is false while it
    /// runs and true at its end. Started by the board once it is set up and after every resolved
    /// landing, when no shape is loaded. Run on this.
    Engine::Sequence SpawnNextShape();
    /// Starts `SpawnNextShape` on this shooter (for scene controls).
    void CreateNextShape();
    /// Fires the current shape along the gun at full size; the shooter is empty until the next
    /// spawn. Nothing happens without a current shape. Only a fired shape can land: until
    /// this call the loaded shape has no contacts at all.
    void Shoot();
    /// `Shoot` when `CanShoot`; nothing otherwise (for scene controls). Does not end the aim.
    void OnShoot();
    /// Starts (true) or ends (false) the aim display: the preview line, the animator's
    /// "Aiming" and, in shadow mode, the shadow shape.
    void SetAiming(bool isAiming);
    /// Cancels an aim: the launcher glides home over `_cancelDuration` with the enabled flag
    /// off; the shape stays loaded. Run on this.
    Engine::Sequence CancelShot();
    /// A new waiting shape at position (world) under the slot: the next preset index or a
    /// random template, collisions off, kinematic, no gravity, scaled to fit the slot's room.
    BlockShape* InstantiateNewShape(const Engine::Vector3& position);

    // Boosters. Entry points for the booster buttons; each does nothing while the enabled flag
    // is off, and the shape boosters also while `CanUseShapeBooster` is false.
    /// Rotates the current shape by `_rotationStep`.
    void RotateRight();
    /// Rotates the current shape by -`_rotationStep`.
    void RotateLeft();
    /// Recolours the current and the next shape and pulses the launcher assembly.
    void Randomize();
    /// Packs the board's columns up against the top row.
    void CompressBlock();
    /// Removes the board's lowest row.
    void DestroyLine();
    /// Swaps the current and the next shape.
    void SwapBubbles();

    /// Whether a shape booster may start now: enabled flag on, `CanShoot`, a current and a next
    /// shape, and no aim in progress. Booster buttons are interactable exactly then.
    bool CanUseShapeBooster() const;
    /// Whether a board booster (compress, clear a line) may start now: the enabled flag is on
    /// and the level is in play (a shape is loaded or waiting: none before the first is made).
    bool CanUseBoardBooster() const { return Enabled() && (CurrentShape() || NextShape()); }

    /// Booster sequences (run on this; each turns the enabled flag off for its whole length).
    /// Turns the current shape's node by rotationStep (Euler degrees) over `_rotationDuration`.
    Engine::Sequence RotateShape(Engine::Vector3 rotationStep);
    /// Recolours both shapes at once, then pulses the launcher assembly's scale by
    /// `_randomizeCurve` over `_randomizeDuration`.
    Engine::Sequence RandomizeAll();
    /// Runs the board's `CompressArea` and waits for it.
    Engine::Sequence CompressArea();
    /// Runs the board's `DestroyLastLine` and waits for it.
    Engine::Sequence DestroyLastLine();
    /// Moves current to the slot and next into the launcher over `_swapDuration`, then
    /// exchanges the two; each ends scaled to fit its new place. Both stay without contacts
    /// (the new current one until it is fired).
    Engine::Sequence SwapBubbles(BlockShape* current, BlockShape* next);

    // Read-only state, for the booster buttons, the scene and tests.
    /// The loaded shape, or nullptr (a shot in flight, or before the first spawn).
    BlockShape* CurrentShape() const { return _currentShape.Get(); }
    /// The shape waiting at the slot, or nullptr before the first spawn.
    BlockShape* NextShape() const { return _nextShape.Get(); }
    /// The shadow copy of the last aim in shadow mode, or nullptr.
    BlockShape* ShadowShape() const { return _shadowShape.Get(); }
    /// The local scale (uniform) at which shape fits the launcher's room (holder: the launcher
    /// node) or the slot's (holder: the slot), at its present turn: 1 when it fits at full size.
    float FitScale(const BlockShape& shape, const Engine::Node& holder) const;
    /// Whether an aim is in progress.
    bool IsAiming() const { return _isAiming; }
    /// Position in `_blockList` of the next preset shape.
    int BubbleIndex() const { return _bubbleIndex; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    /// Moves the launcher and the preview from the pointer; one physics step of an aim.
    void Aim();
    /// The preview line, when there is one, is drawn (enabled) or not.
    void ShowPreviewLine(bool isVisible);
    /// Where the loaded shape's root stands when it flies: at full size, with its top edge where
    /// the shown (smaller) shape's top edge is, so that growing never reaches past it upwards.
    Engine::Vector3 FiredPosition(const BlockShape& shape) const;
    /// Runs query with the loaded shape put where and as large as it will fly, then puts it back.
    template <class Query>
    auto AsFired(BlockShape& shape, Query query) const;

    bool _isAiming = false;
    int _bubbleIndex = 0;
    // Weak: a shape can go while the launcher still names it (a destroyed scene part, a landing);
    // every use reads it anew.
    Engine::Weak<BlockShape> _currentShape;
    Engine::Weak<BlockShape> _nextShape;
    Engine::Weak<BlockShape> _shadowShape;
    Engine::Camera* _mainCamera = nullptr;
};
