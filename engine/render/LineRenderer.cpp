/*
 * Resolves a line's endpoint to world space, through the node when local.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Node.h"

namespace Engine {

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return _useWorldSpace ? p : GetNode().TransformPoint(p);
}

} // namespace Engine
