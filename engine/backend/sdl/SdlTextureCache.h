#pragma once
// Private to the SDL backend: includes SDL.
#include <SDL.h>

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace Engine {

/// Textures made once and kept while they are used: the least recently used go first when the
/// cache holds more than its entry count or its bytes (4 per pixel). Owns its textures.
template <class Key, class Hash>
class SdlTextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    SdlTextureCache(std::size_t maxEntries, std::size_t maxBytes) : _maxEntries(maxEntries), _maxBytes(maxBytes) {}
    ~SdlTextureCache() { Clear(); }
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    /// The entry for key, now the most recently used, or nullptr.
    const Entry* Find(const Key& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return nullptr;
        _order.splice(_order.begin(), _order, it->second);
        return &it->second->second;
    }
    /// Keeps texture (owned from now on) under key and drops old entries beyond the limits.
    const Entry* Insert(const Key& key, SDL_Texture* texture, int width, int height) {
        if (auto it = _index.find(key); it != _index.end()) Erase(it->second);
        _order.emplace_front(key, Entry{texture, width, height});
        _index[key] = _order.begin();
        _bytes += Bytes(width, height);
        // The newest entry always stays, even when it alone passes the byte limit.
        while (_order.size() > 1 && (_order.size() > _maxEntries || _bytes > _maxBytes)) Erase(std::prev(_order.end()));
        return &_order.front().second;
    }
    void Clear() {
        for (auto& [key, entry] : _order) SDL_DestroyTexture(entry.texture);
        _order.clear();
        _index.clear();
        _bytes = 0;
    }
    std::size_t Count() const { return _order.size(); }
    std::size_t ByteSize() const { return _bytes; }
    void SetLimits(std::size_t maxEntries, std::size_t maxBytes) {
        _maxEntries = maxEntries < 1 ? 1 : maxEntries;
        _maxBytes = maxBytes;
    }

private:
    using List = std::list<std::pair<Key, Entry>>;
    static std::size_t Bytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }
    void Erase(typename List::iterator it) {
        _bytes -= Bytes(it->second.width, it->second.height);
        SDL_DestroyTexture(it->second.texture);
        _index.erase(it->first);
        _order.erase(it);
    }

    std::size_t _maxEntries;
    std::size_t _maxBytes;
    std::size_t _bytes = 0;
    List _order;
    std::unordered_map<Key, typename List::iterator, Hash> _index;
};

} // namespace Engine
