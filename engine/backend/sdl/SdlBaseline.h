#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

/// The yardstick for the painter's cost: the same number of sprites and rectangles drawn with
/// nothing but SDL (one prepared blended sprite texture and blended fills). Benchmarks only.
class SdlBaseline {
public:
    /// Prepares a round blended sprite of spriteSize pixels on renderer.
    SdlBaseline(SDL_Renderer* renderer, int spriteSize);
    ~SdlBaseline();
    SdlBaseline(const SdlBaseline&) = delete;
    SdlBaseline& operator=(const SdlBaseline&) = delete;

    /// Clears, then draws sprites copies of the sprite and rects blended rectangles of
    /// rectWidth x rectHeight spread over the frame, and waits for the drawing to finish.
    void DrawFrame(int sprites, int rects, int rectWidth, int rectHeight);

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _sprite = nullptr;
    int _size;
};

} // namespace Engine
