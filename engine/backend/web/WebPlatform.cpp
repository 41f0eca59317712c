#include "engine/backend/web/WebPlatform.h"

// The JavaScript in EM_ASM names its arguments $0, $1.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace Engine::Web {
namespace {

std::function<void()>& Frame() {
    static std::function<void()> frame;
    return frame;
}

void CallFrame() { Frame()(); }

} // namespace

void RunMainLoop(std::function<void()> frame) {
    Frame() = std::move(frame);
    // 0 frames a second: the browser's animation frame paces the loop (the display's rate, and
    // none at all while the page is hidden).
    emscripten_set_main_loop(CallFrame, 0, 1);
    std::abort(); // not reached: simulate_infinite_loop unwinds
}

// The JavaScript below is kept out of the formatter, which would split its arrows ("= >").
// clang-format off
void PersistSave() {
    EM_ASM({
        const state = Module.popgridSync || (Module.popgridSync = {running: false, again: false});
        if (state.running) {
            state.again = true;
            return;
        }
        const run = function() {
            state.running = true;
            FS.syncfs(false, function(error) {
                if (error) console.warn("popgrid: the save could not be written to browser storage", error);
                state.running = false;
                if (state.again) {
                    state.again = false;
                    run();
                }
            });
        };
        run();
    });
}
// clang-format on

namespace {
bool hiddenSeen = false;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        hiddenSeen = true;
        PersistSave();
    }
    return EM_FALSE;
}
} // namespace

void WatchPageHidden() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility); }

bool TakePageHidden() {
    const bool seen = hiddenSeen || EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
    hiddenSeen = false;
    return seen;
}

int PageWidth() {
    return EM_ASM_INT({ return window.innerWidth; });
}

int PageHeight() {
    return EM_ASM_INT({ return window.innerHeight; });
}

double DevicePixelRatio() { return emscripten_get_device_pixel_ratio(); }

void Publish(const std::string& key, const std::string& json) {
    EM_ASM(
        {
            window.popgrid = window.popgrid || {};
            window.popgrid[UTF8ToString($0)] = JSON.parse(UTF8ToString($1));
        },
        key.c_str(), json.c_str());
}

double PageMilliseconds() { return emscripten_get_now(); }

std::string QueryParameter(const std::string& name) {
    // A pointer fits an int in 32-bit WebAssembly.
    char* text = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT(
        {
            const value = new URLSearchParams(window.location.search).get(UTF8ToString($0)) || "";
            const size = lengthBytesUTF8(value) + 1;
            const memory = _malloc(size);
            stringToUTF8(value, memory, size);
            return memory;
        },
        name.c_str())));
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

} // namespace Engine::Web
