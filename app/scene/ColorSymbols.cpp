#include "app/scene/ColorSymbols.h"

#include "app/scene/StartScreenArt.h"
#include "engine/storage/Settings.h"

namespace ColorSymbols {

namespace {
bool shown = false;
} // namespace

bool Stored() { return Engine::Settings::GetInt(Key, 0) == 1; }

bool Shown() { return shown; }

void Apply(const std::vector<Engine::MaterialPtr>& materials, bool on) {
    StartScreenArt::RegisterPictures();
    shown = on;
    for (size_t c = 1; c < materials.size(); ++c) {
        if (!materials[c]) continue;
        materials[c]->SetOverlay(on ? StartScreenArt::SymbolPicture(static_cast<BubbleColor>(c)) : std::string());
        // Big enough to read on a 540 x 960 phone, small enough to leave the colour around it.
        materials[c]->SetOverlayScale(0.56f);
    }
}

} // namespace ColorSymbols
