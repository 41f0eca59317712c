/* The floor for the game's resident memory: a bare SDL2 program that opens the audio device and
 * a window as the game does (software renderer, no vsync), draws a few hundred filled
 * rectangles a frame at 60 frames a second and prints its resident memory at the end, in the
 * game's words. Built and run by scripts/measure-memory.
 *   bare-sdl-window [frames] [width] [height]      (defaults: 900 405 720) */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static double StatusMiB(const char* key) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    double mib = 0;
    size_t length = strlen(key);
    if (!status) return 0;
    while (fgets(line, sizeof line, status))
        if (strncmp(line, key, length) == 0 && line[length] == ':') mib = atof(line + length + 1) / 1024.0;
    fclose(status);
    return mib;
}

int main(int argc, char** argv) {
    int frames = argc > 1 ? atoi(argv[1]) : 900;
    int width = argc > 2 ? atoi(argv[2]) : 405;
    int height = argc > 3 ? atoi(argv[3]) : 720;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare-sdl-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want, have;
        SDL_zero(want);
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        device = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
        if (device) SDL_PauseAudioDevice(device, 0);
        else SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer) {
        fprintf(stderr, "bare-sdl-window: %s\n", SDL_GetError());
        return 1;
    }
    for (int frame = 0; frame < frames; ++frame) {
        Uint32 start = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 30, 40, 60, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (int i = 0; i < 250; ++i) {
            SDL_Rect box = {(i * 37 + frame) % width, (i * 53) % height, 40, 40};
            SDL_SetRenderDrawColor(renderer, (Uint8)(i * 7), (Uint8)(i * 13), (Uint8)(i * 29), 200);
            SDL_RenderFillRect(renderer, &box);
        }
        SDL_RenderPresent(renderer);
        Uint32 spent = SDL_GetTicks() - start;
        if (spent < 16) SDL_Delay(16 - spent);
    }
    printf("%d frames; resident %.1f MiB (peak %.1f MiB)\n", frames, StatusMiB("VmRSS"), StatusMiB("VmHWM"));
    if (device) SDL_CloseAudioDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
