#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <iterator>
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
            const bool present =
                i % 2 != 0 ? store.GetInt(KeyOf(i), 0) == i : store.GetString(KeyOf(i), "") == TextOf(i);
            if (!present && missing++ < 5) ADD_FAILURE() << "lost write " << KeyOf(i);
        }
        EXPECT_EQ(missing, 0u) << "of " << saved.size() << " reported writes";
    }
}

// The recap's writes: the rank in its order, then the level.
constexpr const char* GroupKeys[] = {"XP", "Rank", "Division", "Level"};

// In a child process: writes group after group, every key of group n holding n, each group in
// one transaction, and sends n down the pipe once group n has ended. In group stopIn, once
// stopAfter of its writes are made, it says so with -n and waits to be killed. Never returns.
[[noreturn]] void WriteGroupsUntilKilled(const std::filesystem::path& file, int32_t stopIn, size_t stopAfter,
                                         int pipeOut) {
    auto result = SaveDatabase::Open(file);
    if (result.Database == nullptr) _exit(2);
    SqliteSettingsStore store(result.Database);
    for (int32_t n = 1; n < 1000000; ++n) {
        {
            ISettingsStore::Transaction group(store);
            for (size_t k = 0; k < std::size(GroupKeys); ++k) {
                if (n == stopIn && k == stopAfter) {
                    const int32_t inside = -n;
                    if (write(pipeOut, &inside, sizeof inside) != static_cast<ssize_t>(sizeof inside)) _exit(3);
                    for (;;) pause();
                }
                store.SetInt(GroupKeys[k], n);
            }
        }
        if (write(pipeOut, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
    }
    _exit(0);
}

// Runs a group writer until it says it stopped inside group stopIn (or, with stopIn 0, until
// it has ended killAfter groups), kills it, and returns the last group it reported ended.
int32_t RunGroupsAndKill(const std::filesystem::path& file, int32_t stopIn, size_t stopAfter, int32_t killAfter) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        WriteGroupsUntilKilled(file, stopIn, stopAfter, fds[1]);
    }
    close(fds[1]);
    int32_t ended = 0, number = 0;
    bool killed = false;
    while (read(fds[0], &number, sizeof number) == static_cast<ssize_t>(sizeof number)) {
        if (number > 0) ended = number;
        if (!killed && (number < 0 || (stopIn == 0 && ended >= killAfter))) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended with status " << status;
    return ended;
}

// Every key of the group as the file holds it.
std::vector<int32_t> StoredGroup(const std::filesystem::path& file) {
    auto reopened = SaveDatabase::Open(file);
    EXPECT_EQ(reopened.Status, SaveDatabase::OpenStatus::Opened) << reopened.Reason;
    if (reopened.Database == nullptr) return {};
    SqliteSettingsStore store(reopened.Database);
    std::vector<int32_t> values;
    for (const char* key : GroupKeys) values.push_back(store.GetInt(key, 0));
    return values;
}

TEST(SqliteDurabilityTest, AKillInsideATransactionLeavesAllOfItOrNone) {
    // Killed after each number of the group's writes: the file holds the last whole group.
    for (size_t stopAfter = 1; stopAfter < std::size(GroupKeys); ++stopAfter) {
        SCOPED_TRACE(fmt::format("killed after {} writes of group 3", stopAfter));
        Testing::TempDir dir;
        ASSERT_TRUE(dir.Valid());
        const auto file = dir.Path() / "save.db";
        EXPECT_EQ(RunGroupsAndKill(file, 3, stopAfter, 0), 2);
        EXPECT_EQ(StoredGroup(file), std::vector<int32_t>(std::size(GroupKeys), 2));
    }
}

TEST(SqliteDurabilityTest, KillsAtAnyMomentLeaveWholeGroups) {
    Testing::TempDir dir;
    ASSERT_TRUE(dir.Valid());
    const auto file = dir.Path() / "save.db";
    for (int32_t killAfter : {1, 30, 300}) {
        SCOPED_TRACE(fmt::format("killed after {} groups", killAfter));
        const int32_t ended = RunGroupsAndKill(file, 0, 0, killAfter);
        ASSERT_GE(ended, killAfter);
        const std::vector<int32_t> stored = StoredGroup(file);
        ASSERT_EQ(stored.size(), std::size(GroupKeys));
        // Each writer starts again from group 1 over what its predecessor left.
        EXPECT_GE(stored[0], ended) << "a group that ended was lost";
        EXPECT_EQ(stored, std::vector<int32_t>(std::size(GroupKeys), stored[0])) << "a torn group";
    }
}

} // namespace
} // namespace Engine
