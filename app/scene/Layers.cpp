/*
 * Turns off collisions among the five board layers, then re-enables four pairs.
 */
#include "app/scene/Layers.h"

#include "engine/physics/PhysicsWorld.h"

void Layers::ConfigureLayerCollisions(Engine::PhysicsWorld& world) {
    const int board[] = {Board, Drop, Limits, Shapes, Triggers};
    for (int a : board)
        for (int b : board) world.SetLayerCollision(a, b, false);
    // These must follow the loop, which would switch them off again.
    world.SetLayerCollision(Shapes, Board, true);
    world.SetLayerCollision(Shapes, Limits, true);
    world.SetLayerCollision(Board, Triggers, true);
    world.SetLayerCollision(Drop, Triggers, true);
}
