// Ray, line and shape casts and overlap tests of the physics world.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace Engine {

namespace {

// Box2D's own threshold for shapes that touch.
constexpr float TouchTolerance = 10.0f * b2_epsilon;
// b2ShapeCast reports a miss for shapes this close at the start: such shapes count as overlapping.
constexpr float CastStartTolerance = 0.5f * b2_linearSlop;
// Rays shorter than this test their start only (Box2D refuses empty rays).
constexpr float MinCastLength = 1e-6f;

// Fixtures are built from circles or polygons, so whatever is not a circle can be cast to a
// polygon. Both centres are kept in the body's frame and need turning into world points.
b2Vec2 ShapeCenter(const PhysicsShape& shape) {
    const b2Shape* s = shape.fixture->GetShape();
    const b2Body* body = shape.fixture->GetBody();
    if (s->GetType() == b2Shape::e_circle) return body->GetWorldPoint(static_cast<const b2CircleShape*>(s)->m_p);
    return body->GetWorldPoint(static_cast<const b2PolygonShape*>(s)->m_centroid);
}

// Orders by distance, then by how far along the cast the centre lies, then by creation. Shapes
// covering the start all have distance 0, so their centres decide: -0.5 comes before 0.2. The
// comparisons are exact because a tolerance would break the consistent order std::sort relies on,
// and unique serials leave no ties.
bool Before(const QueryHit& a, const QueryHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.along != b.along) return a.along < b.along;
    return a.shape->serial < b.shape->serial;
}

float CastLength(float distance) {
    // NaN and negative distances cast nothing beyond the start.
    if (!(distance > 0)) return 0;
    // The default infinite distance becomes a finite one here, which the callers need to work out
    // an end point.
    return std::min(distance, PhysicsWorld::MaxCastDistance);
}

// Distance between a query shape and a fixture, radii included (0 when they overlap).
float DistanceTo(const b2DistanceProxy& proxy, const b2Transform& xf, const b2Fixture& fixture,
                 b2Vec2* pointOnFixture) {
    b2DistanceInput input;
    // The fixture is shape A, which is why the point handed back from output.pointA lies on its
    // side.
    input.proxyA.Set(fixture.GetShape(), 0);
    input.proxyB = proxy;
    input.transformA = fixture.GetBody()->GetTransform();
    input.transformB = xf;
    // A circle is a bare point plus a radius to the distance routine; without the radii it would
    // be measured from its centre.
    input.useRadii = true;
    b2SimplexCache cache;
    // An empty cache makes the routine start afresh instead of reading simplex data left unset
    // here.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (pointOnFixture) *pointOnFixture = output.pointA;
    return output.distance;
}

b2AABB BoxBounds(b2Vec2 center, float ex, float ey) {
    b2AABB aabb;
    aabb.lowerBound.Set(center.x - ex, center.y - ey);
    aabb.upperBound.Set(center.x + ex, center.y + ey);
    return aabb;
}

b2AABB Union(const b2AABB& a, const b2AABB& b) {
    b2AABB u;
    u.Combine(a, b);
    return u;
}

} // namespace

bool PhysicsWorld::Impl::Accepts(const PhysicsShape& shape, LayerMask mask) const {
    return (mask & LayerBit(shape.layer)) != 0 && (queriesHitTriggers || !shape.fixture->IsSensor());
}

// Lists the shapes holding the point as hits at distance 0, facing back against the direction. The
// caller must have cleared hits and advanced queryStamp. With a zero direction all of them tie on
// along, and the earliest created comes first.
void PhysicsWorld::Impl::GatherPointHits(b2Vec2 point, LayerMask mask, b2Vec2 direction) {
    // Box2D's ray casts skip a shape that holds the ray's start; the game needs it (at distance 0).
    struct Covering : b2QueryCallback {
        Impl* impl;
        b2Vec2 point, direction;
        LayerMask mask;
        bool ReportFixture(b2Fixture* fixture) override {
            PhysicsShape* shape = ShapeOf(fixture);
            if (shape->stamp == impl->queryStamp) return true;
            if (!impl->Accepts(*shape, mask) || !fixture->TestPoint(point)) return true;
            // The stamp tells GatherRayHits that this shape is already listed, so it does not
            // appear a second time.
            shape->stamp = impl->queryStamp;
            impl->hits.push_back({shape, 0, b2Dot(ShapeCenter(*shape) - point, direction), point, -direction});
            return true;
        }
    };
    Covering query;
    query.impl = this;
    query.point = point;
    query.direction = direction;
    query.mask = mask;
    b2AABB aabb;
    aabb.lowerBound = point;
    // A box without size is enough to find candidates, and TestPoint then decides on the real
    // shape.
    aabb.upperBound = point;
    world.QueryAABB(&query, aabb);
}

// Appends the shapes the ray meets, in whatever order Box2D reports them. Even with all false, a
// farther shape may be listed before a nearer one shortens the ray, so callers still have to pick
// the minimum.
void PhysicsWorld::Impl::GatherRayHits(b2Vec2 origin, b2Vec2 end, LayerMask mask, bool all) {
    struct Along : b2RayCastCallback {
        Impl* impl;
        b2Vec2 origin, direction;
        float length;
        LayerMask mask;
        bool all;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            PhysicsShape* shape = ShapeOf(fixture);
            // -1 skips the shape and goes on; a shape holding the start point is already listed.
            if (shape->stamp == impl->queryStamp || !impl->Accepts(*shape, mask)) return -1.0f;
            shape->stamp = impl->queryStamp;
            // Box2D gives the hit as a fraction of the segment: 0.25 on a ray 8 units long is a
            // distance of 2.
            impl->hits.push_back(
                {shape, fraction * length, b2Dot(ShapeCenter(*shape) - origin, direction), point, normal});
            // Returning the fraction keeps only nearer shapes coming; 1 keeps the whole ray.
            return all ? 1.0f : fraction;
        }
    };
    Along ray;
    ray.impl = this;
    ray.origin = origin;
    ray.length = (end - origin).Length();
    // Divides by the length, so origin and end must differ; callers go no further than the point
    // test for rays up to MinCastLength.
    ray.direction = (1.0f / ray.length) * (end - origin);
    ray.mask = mask;
    ray.all = all;
    world.RayCast(&ray, origin, end);
}

RaycastHit2D PhysicsWorld::Impl::ToHit(const QueryHit& hit, float castLength) const {
    RaycastHit2D out;
    out.collider = hit.shape->component;
    out.rigidbody = hit.shape->owner ? hit.shape->owner->component : nullptr;
    out.node = hit.shape->node;
    out.point = FromB2(hit.point);
    out.normal = FromB2(hit.normal);
    // For a ray the centroid is the hit point itself; BoxCast replaces it with the centre of the
    // moved box.
    out.centroid = out.point;
    out.distance = hit.distance;
    // A cast of length 0 can still hit at its start, and the test keeps that from dividing by
    // zero.
    out.fraction = castLength > 0 ? hit.distance / castLength : 0;
    return out;
}

// Sorts before cutting, so a full buffer holds the nearest hits: five hits with a capacity of 3
// write the three nearest and return 3.
int PhysicsWorld::Impl::WriteHits(RaycastHit2D* results, int capacity, float castLength) {
    std::sort(hits.begin(), hits.end(), Before);
    int count = std::min(capacity, static_cast<int>(hits.size()));
    for (int i = 0; i < count; ++i) results[i] = ToHit(hits[static_cast<size_t>(i)], castLength);
    return count;
}

PhysicsShape* PhysicsWorld::Impl::FindTouching(const b2DistanceProxy& proxy, const b2Transform& xf,
                                               const b2AABB& bounds, LayerMask mask) {
    // Keeps the lowest serial among the touching shapes. Reported as 9, 4, 6, all touching: 9 is
    // taken, 4 replaces it, and 6 is passed over without a distance test.
    struct Touching : b2QueryCallback {
        Impl* impl;
        const b2DistanceProxy* proxy;
        b2Transform xf;
        LayerMask mask;
        PhysicsShape* found = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            PhysicsShape* shape = ShapeOf(fixture);
            // The earliest created shape wins, whatever order the broad phase reports them in.
            if (!impl->Accepts(*shape, mask) || (found && found->serial < shape->serial)) return true;
            if (DistanceTo(*proxy, xf, *fixture, nullptr) < TouchTolerance) found = shape;
            return true;
        }
    };
    Touching query;
    query.impl = this;
    query.proxy = &proxy;
    query.xf = xf;
    query.mask = mask;
    // The bounds must enclose the query shape, since a fixture outside them is not offered to the
    // callback.
    world.QueryAABB(&query, bounds);
    return query.found;
}

// ---------------------------------------------------------------------------------------------

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    Impl& impl = *_impl;
    // Must come before anything reads the world: it brings bodies and fixtures up to date with the
    // scene.
    impl.Prepare();
    impl.hits.clear();
    // Advancing the counter makes the marks of earlier queries stale without visiting the shapes.
    // New shapes carry 0 and the first query uses 1, so they start out unmarked.
    ++impl.queryStamp;
    b2Vec2 start = ToB2(origin);
    b2Vec2 dir = ToB2(direction.Normalized());
    // A direction that normalizes to zero leaves length 0, and just the start point is tested.
    float length = dir.LengthSquared() > 0 ? CastLength(distance) : 0;
    impl.GatherPointHits(start, mask, dir);
    // Whatever holds the start is nearer than anything the ray can reach.
    if (impl.hits.empty() && length > MinCastLength) impl.GatherRayHits(start, start + length * dir, mask, false);
    if (impl.hits.empty()) return {};
    return impl.ToHit(*std::min_element(impl.hits.begin(), impl.hits.end(), Before), length);
}

int PhysicsWorld::RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity,
                                  float distance, LayerMask mask) {
    if (!results || capacity <= 0) return 0;
    Vector2 dir = direction.Normalized();
    float length = dir.SqrMagnitude() > 0 ? CastLength(distance) : 0;
    // The clamped ray becomes a segment. With no usable direction both ends coincide, which still
    // reports the shapes holding the origin.
    return LinecastNonAlloc(origin, origin + dir * length, results, capacity, mask);
}

RaycastHit2D PhysicsWorld::Linecast(Vector2 start, Vector2 end, LayerMask mask) {
    Vector2 delta = end - start;
    // Raycast normalizes delta itself, so the segment's length has to be passed separately as the
    // distance.
    return Raycast(start, delta, delta.Magnitude(), mask);
}

int PhysicsWorld::LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D* results, int capacity, LayerMask mask) {
    if (!results || capacity <= 0) return 0;
    Impl& impl = *_impl;
    impl.Prepare();
    impl.hits.clear();
    ++impl.queryStamp;
    b2Vec2 from = ToB2(start);
    b2Vec2 to = ToB2(end);
    float length = (to - from).Length();
    // Coinciding ends keep a zero direction instead of dividing by zero.
    b2Vec2 dir = length > 0 ? (1.0f / length) * (to - from) : b2Vec2(0, 0);
    impl.GatherPointHits(from, mask, dir);
    // Runs even when the start is already covered, unlike Raycast, because the caller wants the
    // shapes farther on as well.
    if (length > MinCastLength) impl.GatherRayHits(from, to, mask, true);
    return impl.WriteHits(results, capacity, length);
}

RaycastHit2D PhysicsWorld::BoxCast(Vector2 origin, Vector2 size, float angleDeg, Vector2 direction, float distance,
                                   LayerMask mask) {
    Impl& impl = *_impl;
    impl.Prepare();
    impl.hits.clear();
    ++impl.queryStamp;

    // A size of 0 still gets a thickness of one linear slop, and a negative size counts as its
    // absolute value.
    float hx = std::max(0.5f * b2_linearSlop, 0.5f * std::fabs(size.x));
    float hy = std::max(0.5f * b2_linearSlop, 0.5f * std::fabs(size.y));
    b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2DistanceProxy box;
    // The proxy points at these corners and does not copy them, so the array has to outlive the
    // sweep.
    box.Set(corners, 4, 0.0f);
    b2Rot rotation(angleDeg * Mathf::Deg2Rad);
    b2Vec2 start = ToB2(origin);
    b2Transform startXf(start, rotation);
    b2Vec2 dir = ToB2(direction.Normalized());
    float length = dir.LengthSquared() > 0 ? CastLength(distance) : 0;
    // Half extents of the upright box around the turned one. For half sizes 2 and 1 at 90 degrees,
    // cos is 0 and sin is 1, giving 1 across and 2 up; at 45 degrees both are about 2.12.
    float ex = std::fabs(rotation.c) * hx + std::fabs(rotation.s) * hy;
    float ey = std::fabs(rotation.s) * hx + std::fabs(rotation.c) * hy;
    b2AABB startBounds = BoxBounds(start, ex, ey);

    struct Sweep : b2QueryCallback {
        Impl* impl;
        const b2DistanceProxy* box;
        b2Transform startXf;
        b2AABB startBounds;
        b2Vec2 dir;
        float length;
        LayerMask mask;
        bool ReportFixture(b2Fixture* fixture) override {
            PhysicsShape* shape = Impl::ShapeOf(fixture);
            if (shape->stamp == impl->queryStamp) return true;
            // Marked before any test, rejected or not: neighbouring pieces of the walk can report
            // the same fixture again, and one test already covers the whole sweep.
            shape->stamp = impl->queryStamp;
            if (!impl->Accepts(*shape, mask)) return true;
            float along = b2Dot(ShapeCenter(*shape) - startXf.p, dir);
            // b2ShapeCast takes an overlap at the start for a miss: test the start first.
            if (b2TestOverlap(startBounds, fixture->GetAABB(0))) {
                b2Vec2 point;
                if (DistanceTo(*box, startXf, *fixture, &point) <= CastStartTolerance) {
                    impl->hits.push_back({shape, 0, along, point, -dir});
                    return true;
                }
            }
            if (length <= 0) return true;
            b2ShapeCastInput input;
            input.proxyA.Set(fixture->GetShape(), 0);
            input.proxyB = *box;
            input.transformA = fixture->GetBody()->GetTransform();
            input.transformB = startXf;
            // The box moves by the full length and not by the current piece, so lambda is a
            // fraction of the whole cast and a fixture needs no second test in a later piece.
            input.translationB = length * dir;
            b2ShapeCastOutput output;
            if (b2ShapeCast(&output, &input))
                impl->hits.push_back({shape, output.lambda * length, along, output.point, output.normal});
            return true;
        }
    };
    Sweep sweep;
    sweep.impl = &impl;
    sweep.box = &box;
    sweep.startXf = startXf;
    sweep.startBounds = startBounds;
    sweep.dir = dir;
    sweep.length = length;
    sweep.mask = mask;

    // The sweep's bounds grow with its length: walk it in short pieces and stop at the piece
    // where something was hit, since anything nearer lies in a piece already walked.
    float piece = std::max(4.0f * std::max(ex, ey), 1.0f);
    // Negative means nothing hit yet, as real distances start at 0.
    float best = -1;
    for (float from = 0;; from += piece) {
        float to = std::min(from + piece, length);
        impl.world.QueryAABB(&sweep, Union(BoxBounds(start + from * dir, ex, ey), BoxBounds(start + to * dir, ex, ey)));
        for (const QueryHit& hit : impl.hits)
            if (best < 0 || hit.distance < best) best = hit.distance;
        // A hit can lie beyond the piece that found it, because bounds are coarser than shapes.
        // With pieces of 2, a hit at 3.1 found in the first piece does not stop the walk at 2,
        // where a nearer shape could still turn up; it stops at 4. A cast of length 0 ends after
        // one round.
        if ((best >= 0 && best <= to) || to >= length) break;
    }
    if (impl.hits.empty()) return {};
    RaycastHit2D hit = impl.ToHit(*std::min_element(impl.hits.begin(), impl.hits.end(), Before), length);
    hit.centroid = origin + FromB2(dir) * hit.distance;
    return hit;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask) {
    Impl& impl = *_impl;
    impl.Prepare();
    impl.hits.clear();
    ++impl.queryStamp;
    // The zero direction leaves distance and along equal for all hits, so the earliest created
    // collider is returned.
    impl.GatherPointHits(ToB2(point), mask, b2Vec2(0, 0));
    if (impl.hits.empty()) return nullptr;
    return std::min_element(impl.hits.begin(), impl.hits.end(), Before)->shape->component;
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
    Impl& impl = *_impl;
    impl.Prepare();
    b2Vec2 c = ToB2(center);
    b2Vec2 zero(0, 0);
    b2DistanceProxy circle;
    // One point with a radius describes the circle. The proxy refers to zero, which must live
    // until the query ends, and a negative radius is treated as 0.
    circle.Set(&zero, 1, std::max(0.0f, radius));
    float r = std::max(0.0f, radius);
    // No stamp or hit list is needed, as FindTouching keeps its single result in the callback.
    PhysicsShape* found = impl.FindTouching(circle, b2Transform(c, b2Rot(0)), BoxBounds(c, r, r), mask);
    return found ? found->component : nullptr;
}

Collider2D* PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angleDeg, LayerMask mask) {
    Impl& impl = *_impl;
    impl.Prepare();
    float hx = 0.5f * std::fabs(size.x), hy = 0.5f * std::fabs(size.y);
    b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2DistanceProxy box;
    box.Set(corners, 4, 0.0f);
    b2Rot rotation(angleDeg * Mathf::Deg2Rad);
    // The bounds have to grow with the turn, or colliders near the turned corners would be missed.
    float ex = std::fabs(rotation.c) * hx + std::fabs(rotation.s) * hy;
    float ey = std::fabs(rotation.s) * hx + std::fabs(rotation.c) * hy;
    PhysicsShape* found =
        impl.FindTouching(box, b2Transform(ToB2(center), rotation), BoxBounds(ToB2(center), ex, ey), mask);
    return found ? found->component : nullptr;
}

} // namespace Engine
