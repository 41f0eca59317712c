#include "engine/render/FrameDiff.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Grown(const PixelRect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

float Area(const PixelRect& r) { return r.w > 0 && r.h > 0 ? r.w * r.h : 0; }

bool Touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool IsClip(const DrawCommand& d) {
    return d.kind == DrawCommand::Kind::ClipPush || d.kind == DrawCommand::Kind::ClipPop;
}

// Within the frame, on whole pixels; empty when nothing of it is inside.
PixelRect OnFrame(const PixelRect& r, float frameWidth, float frameHeight) {
    const float x0 = std::max(0.0f, std::floor(r.x)), y0 = std::max(0.0f, std::floor(r.y));
    const float x1 = std::min(frameWidth, std::ceil(r.x + r.w));
    const float y1 = std::min(frameHeight, std::ceil(r.y + r.h));
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

PixelRect CommandBounds(const DrawCommand& d, float frameWidth) {
    // Smoothed edges and rounding to whole pixels reach a little past the exact shape.
    constexpr float Margin = 2;
    const float outline = std::fabs(d.outline);
    switch (d.kind) {
    case DrawCommand::Kind::Circle: {
        const float r = std::fabs(d.rect.w) + outline + Margin;
        return {d.rect.x - r, d.rect.y - r, 2 * r, 2 * r};
    }
    case DrawCommand::Kind::Line: {
        const float x0 = std::min(d.rect.x, d.x2), y0 = std::min(d.rect.y, d.y2);
        const float x1 = std::max(d.rect.x, d.x2), y1 = std::max(d.rect.y, d.y2);
        return Grown({x0, y0, x1 - x0, y1 - y0}, 0.5f * std::fabs(d.rect.w) + Margin);
    }
    case DrawCommand::Kind::Text: {
        const float band = std::fabs(d.fontSize) + outline + Margin;
        // A label with a size is drawn inside its rectangle (made smaller, or broken into lines,
        // when it does not fit), give or take its outline and a glyph's overhang; only at the
        // smallest size can a word or lines too big for it stick out, by about a pixel a
        // character. Without a size, or turned, it may reach across the frame.
        if (d.rect.w >= 1 && d.rect.h >= 1 && std::fabs(d.rotation) <= 0.01f) {
            const float slack = outline + Margin + 0.25f * std::fabs(d.fontSize) + static_cast<float>(d.text.size());
            return Grown(d.rect, slack);
        }
        return {0, d.rect.y - band, frameWidth, d.rect.h + 2 * band};
    }
    default: {
        if (std::fabs(d.rotation) <= 0.01f) return Grown(d.rect, outline + Margin);
        // A turned rectangle stays within the circle through its corners.
        const float half = 0.5f * std::hypot(d.rect.w, d.rect.h) + outline + Margin;
        const float cx = d.rect.x + 0.5f * d.rect.w, cy = d.rect.y + 0.5f * d.rect.h;
        return {cx - half, cy - half, 2 * half, 2 * half};
    }
    }
}

std::optional<PixelRect> ChangedRegion(const DrawList& before, const DrawList& after, float frameWidth,
                                       float frameHeight) {
    const auto& a = before.Commands();
    const auto& b = after.Commands();
    if (a.size() != b.size()) return std::nullopt;
    PixelRect region{0, 0, 0, 0};
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const bool clip = a[i].kind == DrawCommand::Kind::ClipPush || a[i].kind == DrawCommand::Kind::ClipPop ||
                          b[i].kind == DrawCommand::Kind::ClipPush || b[i].kind == DrawCommand::Kind::ClipPop;
        if (clip) return std::nullopt;
        region = Union(region, Union(CommandBounds(a[i], frameWidth), CommandBounds(b[i], frameWidth)));
    }
    if (region.w <= 0 || region.h <= 0) return PixelRect{0, 0, 0, 0};
    // Within the frame, on whole pixels.
    const float x0 = std::max(0.0f, std::floor(region.x)), y0 = std::max(0.0f, std::floor(region.y));
    const float x1 = std::min(frameWidth, std::ceil(region.x + region.w));
    const float y1 = std::min(frameHeight, std::ceil(region.y + region.h));
    if (x1 <= x0 || y1 <= y0) return PixelRect{0, 0, 0, 0};
    const PixelRect clipped{x0, y0, x1 - x0, y1 - y0};
    if (clipped.w * clipped.h > 0.5f * frameWidth * frameHeight) return std::nullopt;
    return clipped;
}

std::optional<std::vector<PixelRect>> ChangedRegions(const DrawList& before, const DrawList& after, float frameWidth,
                                                     float frameHeight) {
    const auto& a = before.Commands();
    const auto& b = after.Commands();
    if (a.size() != b.size()) return std::nullopt;
    std::vector<PixelRect> regions;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (IsClip(a[i]) || IsClip(b[i])) return std::nullopt;
        PixelRect changed =
            OnFrame(Union(CommandBounds(a[i], frameWidth), CommandBounds(b[i], frameWidth)), frameWidth, frameHeight);
        if (Area(changed) <= 0) continue;
        // Join every rectangle it touches, and again those the joined one touches.
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t r = 0; r < regions.size(); ++r)
                if (Touch(regions[r], changed)) {
                    changed = Union(regions[r], changed);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(r));
                    joined = true;
                    break;
                }
        }
        regions.push_back(changed);
    }
    while (regions.size() > MaxRegions) {
        size_t bestA = 0, bestB = 1;
        float bestGrowth = -1;
        for (size_t i = 0; i < regions.size(); ++i)
            for (size_t j = i + 1; j < regions.size(); ++j) {
                const float growth = Area(Union(regions[i], regions[j])) - Area(regions[i]) - Area(regions[j]);
                if (bestGrowth < 0 || growth < bestGrowth) bestA = i, bestB = j, bestGrowth = growth;
            }
        regions[bestA] = Union(regions[bestA], regions[bestB]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    float area = 0;
    for (const PixelRect& r : regions) area += Area(r);
    if (area > 0.5f * frameWidth * frameHeight) return std::nullopt;
    return regions;
}

} // namespace Engine
