#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace Engine {
class SdlPainter;
}
namespace Vantorel::LevelMap {
struct LevelListFile;
}
struct GameTuning;

/// What every mode of the program does before it plays.
namespace AppSetup {

/// Opens the save (in $POPGRID_SAVE_DIR when it is set) as the stored settings.
void OpenSave();

/// Where the save file is (the folder OpenSave uses), for the usage text; or why there is none.
std::string SaveFileText();

/// The game's data folder: the one given on the command line; else the data folder beside the
/// program when it has levels (an installed game); else the source tree's, for a build.
std::filesystem::path DataFolder(const CommandLine& options);

/// Reads the level files of the data folder. A bad file prints "popgrid: <file>:<line>: <fault>"
/// on standard error, puts "<file>:<line>: <fault>" in fault, and gives null: the game refuses
/// to start on a broken level.
std::shared_ptr<const Vantorel::LevelMap::LevelListFile> LoadLevels(const CommandLine& options,
                                                                    std::string* fault = nullptr);

/// Reads the data folder's tuning.txt, the same way: a bad file prints
/// "popgrid: <file>:<line>: <fault>", puts the message in fault and gives null.
std::shared_ptr<const GameTuning> LoadTuning(const CommandLine& options, std::string* fault = nullptr);

/// Points the painter at Debian's DejaVu Sans files when they are where the package puts
/// them, which spares asking fontconfig (its caches cost memory and time at start).
void UseKnownFonts(Engine::SdlPainter& painter);

/// Hands memory the program freed back to the system (where the C library can).
void ReleaseFreeMemory();
/// Sets the C library's allocator for a long-running game: blocks of 128 KiB and more (a
/// picture, a panel's look, the music) get pages of their own that go back to the system when
/// freed, rather than staying in the heap between smaller blocks. Call first thing in main.
void TuneAllocator();

/// Resident memory now and at its peak, MiB (0 where the system does not tell).
double ResidentMiB();
double PeakResidentMiB();
/// Processor seconds used so far (user and system).
double CpuSeconds();

} // namespace AppSetup
