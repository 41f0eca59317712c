/*
 * Draws a fixed, repeatable load with plain SDL calls. The constructor colours one circle mask
 * into a texture, and DrawFrame copies that texture in a grid and then fills blended rectangles
 * over it. Positions depend only on the index and the sizes, so equal arguments give equal frames.
 */
#include "engine/backend/sdl/SdlBaseline.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/ShapeArt.h"

namespace Engine {

SdlBaseline::SdlBaseline(SDL_Renderer* renderer, int spriteSize) : _renderer(renderer), _size(spriteSize) {
    // Painted the way the painter paints a bubble, so only the drawing differs.
    ShapeMask mask = ShapeArt::Circle(spriteSize - 2, true, false, 0);
    std::vector<std::uint32_t> argb(mask.texels.size());
    ShapeArt::Colour(mask, {60, 140, 230, 255}, {}, argb.data());
    _sprite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, mask.width, mask.height);
    if (_sprite) {
        SDL_UpdateTexture(_sprite, nullptr, argb.data(), mask.width * 4);
        SDL_SetTextureBlendMode(_sprite, SDL_BLENDMODE_BLEND);
    }
}

// The renderer must still exist here, since destroying it frees its textures too.
SdlBaseline::~SdlBaseline() {
    if (_sprite) SDL_DestroyTexture(_sprite);
}

void SdlBaseline::DrawFrame(int sprites, int rects, int rectWidth, int rectHeight) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 30, 42, 68, 255);
    SDL_RenderClear(_renderer);
    int columns = w / _size > 0 ? w / _size : 1;
    for (int i = 0; i < sprites; ++i) {
        // With w 1000, h 600 and size 64 there are 15 columns, so sprite 16 lands at (64, 64). Row
        // 9 would start at 576 and wraps to 576 % 536 = 40, which keeps sprites inside the bottom
        // edge.
        SDL_Rect dst{(i % columns) * _size, (i / columns) * _size % (h > _size ? h - _size : 1), _size, _size};
        SDL_RenderCopy(_renderer, _sprite, nullptr, &dst);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, 240, 200, 80, 200);
    for (int i = 0; i < rects; ++i) {
        // The multipliers scatter the rectangles: at w 1000 and width 100, number 10 gets x = 970
        // % 900 = 70.
        SDL_Rect r{(i * 97) % (w > rectWidth ? w - rectWidth : 1), (i * 211) % (h > rectHeight ? h - rectHeight : 1),
                   rectWidth, rectHeight};
        SDL_RenderFillRect(_renderer, &r);
    }
    SDL_RenderFlush(_renderer);
}

} // namespace Engine
