/*
 * Keeps a map from names to pictures, where an entry holds either finished pixels or a paint
 * function run on demand. `Find` and `Version` go through `Ready`, which paints, checks and stores
 * the result, while `Has` and `HoldsPixels` read the map without painting. Versions come from one
 * shared counter starting at 1, which leaves 0 to mean no picture.
 */
#include "engine/render/PictureLibrary.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

std::unordered_map<std::string, PictureLibrary::Entry, PictureLibrary::Hash, std::equal_to<>>&
PictureLibrary::Entries() {
    // Built on the first call, so it exists even for a caller that runs during static
    // initialisation.
    static std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries;
    return entries;
}

bool PictureLibrary::Valid(const std::string& name, const Picture& picture) {
    // The signs are tested before the casts, as a negative size would turn into a huge unsigned
    // one. A 4 x 3 picture needs exactly 12 pixels.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        Log::Error(fmt::format("Picture '{}' refused: {} pixels for a size of {} x {}", name, picture.pixels.size(),
                               picture.width, picture.height));
        return false;
    }
    return true;
}

bool PictureLibrary::Add(const std::string& name, Picture picture) {
    if (!Valid(name, picture)) return false;
    Entry& e = Entries()[name];
    e.picture = std::move(picture);
    e.paint = nullptr;
    e.painted = false;
    e.version = _nextVersion++;
    return true;
}

void PictureLibrary::AddPainted(const std::string& name, std::function<Picture()> paint) {
    Entry& e = Entries()[name];
    e.picture = {};
    e.paint = std::move(paint);
    e.painted = false;
    e.version = _nextVersion++;
}

PictureLibrary::Entry* PictureLibrary::Ready(std::string_view name, bool withPixels) {
    auto& entries = Entries();
    auto it = entries.find(name);
    if (it == entries.end()) return nullptr;
    Entry& e = it->second;
    // `Version` passes withPixels as false, so asking for it does not repaint a picture whose
    // pixels were released.
    if (e.paint && (!e.painted || (withPixels && e.picture.pixels.empty()))) {
        Picture picture = e.paint();
        if (!Valid(it->first, picture)) {
            // Dropping the entry drops its paint function too, so a bad painter is run and logged
            // once, not at every lookup.
            entries.erase(it);
            return nullptr;
        }
        e.picture = std::move(picture);
        e.painted = true;
    }
    return &e;
}

const Picture* PictureLibrary::Find(std::string_view name) {
    Entry* e = Ready(name, true);
    return e ? &e->picture : nullptr;
}

bool PictureLibrary::Has(std::string_view name) { return Entries().find(name) != Entries().end(); }

bool PictureLibrary::HoldsPixels(std::string_view name) {
    auto it = Entries().find(name);
    return it != Entries().end() && !it->second.picture.pixels.empty();
}

std::uint64_t PictureLibrary::Version(std::string_view name) {
    Entry* e = Ready(name, false);
    return e ? e->version : 0;
}

void PictureLibrary::ReleasePixels(std::string_view name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    if (it == entries.end() || !it->second.paint || !it->second.painted) return;
    Picture& picture = it->second.picture;
    // Swapping with an empty temporary frees the memory, which `clear()` would keep as capacity;
    // width and height stay.
    std::vector<std::uint32_t>().swap(picture.pixels);
}

void PictureLibrary::Clear() { Entries().clear(); }

} // namespace Engine
