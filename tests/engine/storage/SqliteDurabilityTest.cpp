#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/storage/SaveDatabase.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "tests/engine/storage/TempDir.h"

namespace Engine {
namespace {

std::string KeyOf(int32_t i) { return fmt::format("k{}", i); }
std::string TextOf(int32_t i) { return fmt::format("value {}", i); }

// In a child process: writes keys first, first + 1, ... (odd ones as integers, even ones as
// texts) and sends each number down the pipe once its write has returned. Never returns.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int32_t first, int pipeOut) {
    auto result = SaveDatabase::Open(file);
    if (result.Database == nullptr) _exit(2);
    SqliteSettingsStore store(result.Database);
    for (int32_t i = first; i < first + 1000000; ++i) {
        if (i % 2 != 0)
            store.SetInt(KeyOf(i), i);
        else
            store.SetString(KeyOf(i), TextOf(i));
        if (write(pipeOut, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

// Starts a writer, kills it with SIGKILL once it has reported killAfter writes, and returns
// every write it reported, including those still in the pipe when it died.
std::vector<int32_t> RunAndKill(const std::filesystem::path& file, int32_t first, size_t killAfter) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(file, first, fds[1]);
    }
    close(fds[1]);
    std::vector<int32_t> reported;
    int32_t number = 0;
    bool killed = false;
    while (read(fds[0], &number, sizeof number) == static_cast<ssize_t>(sizeof number)) {
        reported.push_back(number);
        if (!killed && reported.size() >= killAfter) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended with status " << status;
    return reported;
}

TEST(SqliteDurabilityTest, WritesThatReturnedSurviveSigkill) {
    Testing::TempDir dir;
    ASSERT_TRUE(dir.Valid());
    const auto file = dir.Path() / "save.db";

    std::vector<int32_t> saved;
    int32_t first = 1;
    // Several kills on the same file: each writer starts on a file its predecessor left mid-write.
    for (size_t killAfter : {1u, 40u, 400u}) {
        SCOPED_TRACE(fmt::format("killed after {} writes", killAfter));
        const std::vector<int32_t> reported = RunAndKill(file, first, killAfter);
        ASSERT_GE(reported.size(), killAfter);
        saved.insert(saved.end(), reported.begin(), reported.end());
        first += 1000000;

        auto reopened = SaveDatabase::Open(file);
        ASSERT_EQ(reopened.Status, SaveDatabase::OpenStatus::Opened) << reopened.Reason;
        SqliteSettingsStore store(reopened.Database);
        size_t missing = 0;
        for (int32_t i : saved) {
            const bool present = i % 2 != 0 ? store.GetInt(KeyOf(i), 0) == i : store.GetString(KeyOf(i), "") == TextOf(i);
            if (!present && missing++ < 5) ADD_FAILURE() << "lost write " << KeyOf(i);
        }
        EXPECT_EQ(missing, 0u) << "of " << saved.size() << " reported writes";
    }
}

} // namespace
} // namespace Engine
