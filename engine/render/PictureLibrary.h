#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

/// A picture made in code: width x height pixels, row by row from the top left, each pixel
/// 0xRRGGBBAA (straight, not premultiplied, alpha).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// The named pictures that sprites, material textures and image commands refer to. The game
/// registers them at start (drawn in code, no image files); backends upload each one the first
/// time it is drawn and again when it is replaced. A backend that has uploaded a painted picture
/// lets its pixels go (`ReleasePixels`): the library then keeps only its paint function and
/// paints it again for the next `Find`. The library is program-wide: it survives scene reloads.
/// Main thread only.
class PictureLibrary {
public:
    /// Adds or replaces the picture called name. A picture whose pixel count does not match its
    /// size is refused with one log line.
    static bool Add(const std::string& name, Picture picture);
    /// Adds or replaces the picture called name, painted by paint the first time it is looked
    /// up (a run that draws nothing never paints it). A painted picture that does not match its
    /// size is refused then, with one log line, and the name is forgotten.
    static void AddPainted(const std::string& name, std::function<Picture()> paint);
    /// The picture called name, or nullptr. A painted picture whose pixels were let go is painted
    /// again; the pointer holds until the next `ReleasePixels`, `Add`, `AddPainted` or `Clear`.
    static const Picture* Find(std::string_view name);
    /// Whether a picture called name is registered, without painting it.
    static bool Has(std::string_view name);
    /// Whether the pixels of the picture called name are in memory now (painted and not let go).
    static bool HoldsPixels(std::string_view name);
    /// Changes with every Add: backends compare it to know when to look again. Letting pixels go
    /// and painting them again keep it.
    static std::uint64_t Version(std::string_view name);
    /// Lets the pixels of the painted picture called name go, once a backend holds its own copy;
    /// its paint function stays. A picture added whole (`Add`) keeps its pixels.
    static void ReleasePixels(std::string_view name);
    /// Forgets every picture (tests).
    static void Clear();

private:
    struct Entry {
        Picture picture;
        std::uint64_t version = 0;
        std::function<Picture()> paint; // for a painted picture, kept to paint it again
        bool painted = false;           // painted (and found sound) at least once
    };
    static bool Valid(const std::string& name, const Picture& picture);
    /// The entry called name, or nullptr: painted if it was never painted, or if withPixels and
    /// its pixels were let go.
    static Entry* Ready(std::string_view name, bool withPixels);
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::unordered_map<std::string, Entry, Hash, std::equal_to<>>& Entries();
    static inline std::uint64_t _nextVersion = 1;
};

} // namespace Engine
