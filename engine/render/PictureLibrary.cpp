#include "engine/render/PictureLibrary.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {

std::unordered_map<std::string, PictureLibrary::Entry, PictureLibrary::Hash, std::equal_to<>>& PictureLibrary::Entries() {
    static std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries;
    return entries;
}

bool PictureLibrary::Add(const std::string& name, Picture picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        Log::Error(fmt::format("Picture '{}' refused: {} pixels for a size of {} x {}", name, picture.pixels.size(),
                               picture.width, picture.height));
        return false;
    }
    Entry& e = Entries()[name];
    e.picture = std::move(picture);
    e.version = _nextVersion++;
    return true;
}

const Picture* PictureLibrary::Find(std::string_view name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second.picture;
}

std::uint64_t PictureLibrary::Version(std::string_view name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    return it == entries.end() ? 0 : it->second.version;
}

void PictureLibrary::Clear() { Entries().clear(); }

} // namespace Engine
