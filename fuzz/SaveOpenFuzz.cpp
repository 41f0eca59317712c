// Fuzz target of opening a save file: any bytes as save.db either open as a save, or are kept
// aside byte for byte (never changed, never deleted) while a fresh save starts in their place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SaveDatabase.h"
#include "engine/storage/SaveFile.h"
#include "fuzz/FuzzGame.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = std::filesystem::path(Fuzz::ScratchFolder()) / "save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(folder / Engine::SaveFile::FileName, std::ios::binary);
        out << bytes;
        if (!out) std::abort();
    }
    Engine::Log::Sink previous = Engine::Log::SetSink([](Engine::Log::Level, std::string_view) {});
    auto save = Engine::SaveFile::Open(folder);
    Engine::Log::SetSink(std::move(previous));
    // A folder we made and can write: the save always opens, the old file or a fresh one.
    if (!save) std::abort();

    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.db.damaged-", 0) != 0) continue;
        if (name.find("-wal") != std::string::npos || name.find("-shm") != std::string::npos ||
            name.find("-journal") != std::string::npos)
            continue;
        ++keptAside;
        if (ReadFile(entry.path()) != bytes) std::abort();
    }
    if (keptAside > 1) std::abort();
    return 0;
}
