#include "engine/render/PictureLibrary.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

std::unordered_map<std::string, PictureLibrary::Entry, PictureLibrary::Hash, std::equal_to<>>&
PictureLibrary::Entries() {
    static std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries;
    return entries;
}

bool PictureLibrary::Valid(const std::string& name, const Picture& picture) {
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
    e.version = _nextVersion++;
    return true;
}

void PictureLibrary::AddPainted(const std::string& name, std::function<Picture()> paint) {
    Entry& e = Entries()[name];
    e.picture = {};
    e.paint = std::move(paint);
    e.version = _nextVersion++;
}

PictureLibrary::Entry* PictureLibrary::Ready(std::string_view name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    if (it == entries.end()) return nullptr;
    if (it->second.paint) {
        Picture picture = std::exchange(it->second.paint, nullptr)();
        if (!Valid(it->first, picture)) {
            entries.erase(it);
            return nullptr;
        }
        it->second.picture = std::move(picture);
    }
    return &it->second;
}

const Picture* PictureLibrary::Find(std::string_view name) {
    Entry* e = Ready(name);
    return e ? &e->picture : nullptr;
}

std::uint64_t PictureLibrary::Version(std::string_view name) {
    Entry* e = Ready(name);
    return e ? e->version : 0;
}

void PictureLibrary::Clear() { Entries().clear(); }

} // namespace Engine
