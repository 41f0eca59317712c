/*
 * Passes the title and text to SDL's simple error dialog, with no parent window.
 */
#include "engine/backend/sdl/SdlMessageBox.h"

#include <SDL.h>

namespace Engine {

bool ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

} // namespace Engine
