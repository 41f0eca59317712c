// Fuzz target of a layout played: any bytes, written as a level's layout file, either stop the
// game at loading with a fault (file, line, what is wrong) or build a board that the bot plays
// to its end without a crash, a hang or an error line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/scene/LevelAssembly.h"
#include "fuzz/FuzzGame.h"

namespace {

void WriteFile(const std::filesystem::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = Fuzz::ScratchFolder();
    static constexpr char list[] = "level Normal Normal None 01.txt\n";
    WriteFile(folder / "levels.txt", list, sizeof list - 1);
    WriteFile(folder / "01.txt", reinterpret_cast<const char*>(data), size);

    const BoardGeometry geometry = SceneLayout::Geometry();
    auto loaded = LoadLevelFiles(folder, geometry);
    if (!loaded) {
        if (loaded.Error().Fault.empty() || loaded.Error().File.empty()) std::abort();
        return 0;
    }
    Fuzz::GameSlate slate;
    // A level is lost at the latest when the board fills; ten minutes of play is a hang.
    Fuzz::PlayOneLevel(std::make_shared<const Vantorel::LevelMap::LevelListFile>(std::move(loaded.Value())),
                       size > 0 ? data[0] : 1u, 60 * 600, true);
    return 0;
}
