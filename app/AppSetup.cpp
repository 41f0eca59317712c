#include "app/AppSetup.h"

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scene/GameConfig.h"
#include "app/scene/GameTuning.h"
#include "app/scene/LevelAssembly.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Settings.h"
#include "game/flow/LevelLoader.h"

namespace AppSetup {

void OpenSave() {
    // When the save cannot be used (a folder that cannot be written, a file that cannot be
    // read, another copy of the game holding it) the game still plays, from memory; the store
    // says why in one line on standard error, before any log filter is set.
    Engine::Settings::OpenDefault();
}

std::string SaveFileText() {
    const auto folder = Engine::SaveFile::DefaultFolder();
    if (!folder) return "none: no save folder is known (set POPGRID_SAVE_DIR or HOME)";
    return (*folder / Engine::SaveFile::FileName).string();
}

std::filesystem::path DataFolder(const CommandLine& options) {
    if (!options.DataFolder.empty()) return options.DataFolder;
    // An installed game keeps its data beside the program; a build runs on the source tree's.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path() / "data";
        if (std::filesystem::is_directory(beside / "levels", error)) return beside;
    }
    return POPGRID_DATA_DIR;
}

std::shared_ptr<const Vantorel::LevelMap::LevelListFile> LoadLevels(const CommandLine& options, std::string* fault) {
    const std::filesystem::path folder = DataFolder(options);
    auto result = LoadLevelFiles(folder / "levels", SceneLayout::Geometry());
    if (!result) {
        std::fprintf(stderr, "popgrid: %s\n", result.Error().Message().c_str());
        if (fault) *fault = result.Error().Message();
        return nullptr;
    }
    return std::make_shared<const Vantorel::LevelMap::LevelListFile>(std::move(result.Value()));
}

std::shared_ptr<const GameTuning> LoadTuning(const CommandLine& options, std::string* fault) {
    auto result = LoadTuningFile(DataFolder(options) / "tuning.txt");
    if (!result) {
        std::fprintf(stderr, "popgrid: %s\n", result.Error().Message().c_str());
        if (fault) *fault = result.Error().Message();
        return nullptr;
    }
    return std::make_shared<const GameTuning>(std::move(result.Value()));
}

void UseKnownFonts(Engine::SdlPainter& painter) {
    const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    const std::filesystem::path regular = folder / "DejaVuSans.ttf", bold = folder / "DejaVuSans-Bold.ttf";
    std::error_code error;
    if (std::filesystem::exists(regular, error) && std::filesystem::exists(bold, error))
        painter.SetFontFiles(regular.string(), bold.string());
}

namespace {
// A "Vm...:  1234 kB" line of /proc/self/status, in MiB.
double StatusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return 0;
}
} // namespace

void ReleaseFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void TuneAllocator() {
#ifdef __GLIBC__
    // A fixed threshold: by default it rises to the largest block freed so far, after which the
    // big blocks of a level load stay in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
}

double ResidentMiB() { return StatusMiB("VmRSS"); }
double PeakResidentMiB() { return StatusMiB("VmHWM"); }
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

} // namespace AppSetup
