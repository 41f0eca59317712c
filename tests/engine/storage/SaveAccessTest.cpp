// Opening the save folder in every state it can be found in, who may read the save, and two
// copies of the game on one save.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/SaveDatabase.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "tests/engine/storage/SaveFolderFixture.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::Mentions;
using Testing::ReadFile;
using Testing::WriteFile;

constexpr uid_t Nobody = 65534;

// The bytes of a real save holding "Level" = 7.
std::string SaveHoldingLevel7(const fs::path& scratch) {
    {
        SqliteSettingsStore store(SaveDatabase::Open(scratch).Database);
        store.SetInt("Level", 7);
    }
    return ReadFile(scratch);
}

std::vector<fs::path> KeptFiles(const fs::path& folder) {
    std::vector<fs::path> kept;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind("save.db.damaged", 0) == 0) kept.push_back(entry.path());
    return kept;
}

unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0xffffu;
}

class SaveAccessTest : public Testing::SaveFolderFixture {};

// What opening the folder gave.
struct Opened {
    bool Saving = false;      // progress goes to disk
    int Lines = 0;            // log lines
    bool LineNamesIt = false; // the line names the file (or the folder) it is about
    bool Skipped = false;     // the case could not be set up here
};

// One state of the save folder and what opening it must give.
struct StateCase {
    const char* Name;
    // Puts the folder in its state; returns the bytes that must survive (kept aside or left).
    std::function<std::string(const fs::path& folder, const fs::path& file, const fs::path& scratch)> Prepare;
    bool Saving;              // progress goes to disk afterwards
    bool KeptAside;           // the file was moved aside, byte for byte, and a fresh save started
    bool LeftAsItWas;         // the file is still where it was, byte for byte
    bool OtherUser = false;   // the save's owner opens it, but without the right to read it
    bool AboutFolder = false; // the log line names the folder rather than the file
};

const StateCase StateCases[] = {
    {"missing", [](const fs::path&, const fs::path&, const fs::path&) { return std::string(); }, true, false, false},
    {"a fine save",
     [](const fs::path&, const fs::path& file, const fs::path& scratch) {
         const std::string bytes = SaveHoldingLevel7(scratch);
         WriteFile(file, bytes);
         return bytes;
     },
     true, false, false},
    {"damaged bytes",
     [](const fs::path&, const fs::path& file, const fs::path&) {
         const std::string bytes = std::string("\x93\x11\xfe\x00garbage", 11) + std::string(3000, '\x7f');
         WriteFile(file, bytes);
         return bytes;
     },
     true, true, false},
    {"unreadable",
     [](const fs::path&, const fs::path& file, const fs::path& scratch) {
         const std::string bytes = SaveHoldingLevel7(scratch);
         WriteFile(file, bytes);
         // Left to the owner only; the test's own user reads it only when it is root, so the
         // open then runs as another user (see Open below).
         chmod(file.c_str(), geteuid() == 0 ? 0600 : 0);
         return bytes;
     },
     false, false, true, true},
    {"a folder in its place",
     [](const fs::path&, const fs::path& file, const fs::path&) {
         fs::create_directories(file / "inside");
         return std::string();
     },
     false, false, false},
    {"a pipe in its place",
     [](const fs::path&, const fs::path& file, const fs::path&) {
         mkfifo(file.c_str(), 0600);
         return std::string();
     },
     false, false, false},
    {"folder unwritable",
     [](const fs::path& folder, const fs::path&, const fs::path&) {
         // Root ignores permissions; a folder under a regular file cannot exist for anyone.
         fs::remove_all(folder);
         WriteFile(folder, "not a folder");
         return std::string();
     },
     false, false, false, false, true},
};

class SaveStateTest : public SaveAccessTest, public testing::WithParamInterface<StateCase> {
protected:
    fs::path Folder() const {
        return GetParam().Name == std::string("folder unwritable") ? _folder / "inner" : _folder;
    }

    // Opens the save folder as the game does, in this process or, for a case that needs
    // another user, in a child process that has become that user.
    Opened Open(const fs::path& folder, const fs::path& about, bool otherUser) {
        auto open = [&] {
            LogCapture log;
            Opened opened;
            opened.Saving = Settings::OpenFolder(folder);
            opened.Lines = static_cast<int>(log.Lines().size());
            opened.LineNamesIt = opened.Lines == 1 && Mentions(log.Lines()[0], about);
            return opened;
        };
        if (!otherUser || geteuid() != 0) return open();

        // The folder belongs to the other user (so it may create its lock there); the save
        // file stays root's, which the other user may not read.
        chmod(_dir.Path().c_str(), 0711);
        if (chown(folder.c_str(), Nobody, Nobody) != 0) return {.Skipped = true};
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(99);
            const Opened opened = open();
            Settings::SetStore(nullptr);
            _exit((opened.Saving ? 1 : 0) | (opened.Lines == 1 ? 2 : 0) | (opened.LineNamesIt ? 4 : 0));
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) return {.Skipped = true};
        const int code = WEXITSTATUS(status);
        return {.Saving = (code & 1) != 0, .Lines = (code & 2) != 0 ? 1 : 0, .LineNamesIt = (code & 4) != 0};
    }
};

TEST_P(SaveStateTest, IsClassifiedAndKeptAsItShouldBe) {
    const StateCase& c = GetParam();
    fs::create_directories(_folder);
    const std::string bytes = c.Prepare(_folder, _file, _dir.Path() / "scratch.db");
    const fs::path folder = Folder();
    const fs::path file = folder / "save.db";

    const Opened opened = Open(folder, c.AboutFolder ? folder : file, c.OtherUser);
    if (opened.Skipped) GTEST_SKIP() << "cannot become another user here";

    EXPECT_EQ(opened.Saving, c.Saving);
    // Only what the player must hear about is logged, in one line naming the file.
    const bool quiet = c.Saving && !c.KeptAside;
    EXPECT_EQ(opened.Lines, quiet ? 0 : 1);
    if (!quiet) {
        EXPECT_TRUE(opened.LineNamesIt);
    }

    const std::vector<fs::path> kept = KeptFiles(_folder);
    if (c.KeptAside) {
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), bytes);
    } else {
        EXPECT_TRUE(kept.empty());
    }
    if (c.LeftAsItWas) {
        chmod(file.c_str(), 0600);
        EXPECT_EQ(ReadFile(file), bytes);
    }
    if (c.Saving && !c.OtherUser) {
        // The save works, and holds what it held unless it started fresh.
        EXPECT_EQ(Settings::GetInt("Level", 0), bytes.empty() || c.KeptAside ? 0 : 7);
        Settings::SetInt("Level", 8);
        ASSERT_TRUE(Settings::OpenFolder(folder));
        EXPECT_EQ(Settings::GetInt("Level", 0), 8);
    }
    if (!c.Saving) {
        // Playing on from memory.
        Settings::SetInt("Coins", 5);
        EXPECT_EQ(Settings::GetInt("Coins", 0), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(States, SaveStateTest, testing::ValuesIn(StateCases),
                         [](const testing::TestParamInfo<StateCase>& info) {
                             std::string name = info.param.Name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(SaveAccessTest, SaveIsTheOwnersOnlyWhateverTheUmask) {
    const mode_t previous = umask(0);
    const fs::path folder = _dir.Path() / "data" / "popgrid";
    const bool saving = Settings::OpenFolder(folder);
    Settings::SetInt("Coins", 3); // the log and its index appear with the first write
    umask(previous);
    ASSERT_TRUE(saving);

    EXPECT_EQ(ModeOf(_dir.Path() / "data"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    for (const char* name : {"save.db", "save.db-wal", "save.db-shm", "save.db.lock"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(folder / name));
        EXPECT_EQ(ModeOf(folder / name), 0600u);
    }
}

TEST_F(SaveAccessTest, AnOlderSaveOpenToEveryoneIsClosedUp) {
    {
        SqliteSettingsStore store(SaveDatabase::Open(_dir.Path() / "old.db").Database);
        store.SetInt("Level", 4);
    }
    fs::create_directories(_folder);
    fs::copy_file(_dir.Path() / "old.db", _file);
    WriteFile(fs::path(_file.string() + "-journal"), "");
    for (const char* name : {"save.db", "save.db-journal"}) chmod((_folder / name).c_str(), 0644);
    chmod(_folder.c_str(), 0755);

    ASSERT_TRUE(Settings::OpenFolder(_folder));
    EXPECT_EQ(Settings::GetInt("Level", 0), 4);
    EXPECT_EQ(ModeOf(_file), 0600u);
    EXPECT_EQ(ModeOf(fs::path(_file.string() + "-journal")), 0600u);
    // A folder that was there is the player's choice and keeps its mode.
    EXPECT_EQ(ModeOf(_folder), 0755u);
}

TEST_F(SaveAccessTest, ASecondStoreOnTheSaveIsRefusedAndTouchesNothing) {
    auto first = std::make_unique<SqliteSettingsStore>(SaveFile::Open(_folder));
    first->SetInt("Level", 5);

    {
        LogCapture log;
        EXPECT_FALSE(Settings::OpenFolder(_folder));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0],
                  "Save file " + _file.string() + " is in use by another copy of the game; playing on without saving");
        // The second copy plays from memory and its writes never reach the file.
        Settings::SetInt("Level", 99);
        EXPECT_EQ(Settings::GetInt("Level", 0), 99);
    }
    first->SetInt("Coins", 12);
    EXPECT_TRUE(KeptFiles(_folder).empty());

    // Once the first copy lets go, the save opens with the first copy's values.
    first.reset();
    LogCapture log;
    ASSERT_TRUE(Settings::OpenFolder(_folder));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Settings::GetInt("Level", 0), 5);
    EXPECT_EQ(Settings::GetInt("Coins", 0), 12);
}

TEST_F(SaveAccessTest, ASecondProgramOnTheSavePlaysWithoutSavingUntilTheFirstEnds) {
    int ready[2];
    int hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(hold[1]);
        const bool saving = Settings::OpenFolder(_folder);
        if (saving) Settings::SetInt("Level", 5);
        const char answer = saving ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(3);
        char ignored = 0;
        [[maybe_unused]] const ssize_t got = read(hold[0], &ignored, 1); // until the parent lets go
        _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    {
        LogCapture log;
        EXPECT_FALSE(Settings::OpenFolder(_folder));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("in use by another copy of the game"), std::string::npos) << log.Lines()[0];
        Settings::SetInt("Level", 99);
    }

    // However the first copy ends (here: killed), its hold ends with it.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(hold[1]);
    LogCapture log;
    ASSERT_TRUE(Settings::OpenFolder(_folder));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Settings::GetInt("Level", 0), 5);
}

} // namespace
} // namespace Engine
