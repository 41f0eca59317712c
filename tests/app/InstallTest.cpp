// An installed game reads the data folder beside its program, not the source tree's.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "tests/app/AppTestSupport.h"

namespace {

int RunCommand(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Install, TheProgramPlaysTheDataBesideIt) {
    AppTest::TempFolder prefix;
    std::filesystem::copy_file(POPGRID_BINARY_DIR "/popgrid", prefix.Path() / "popgrid");
    std::filesystem::create_directories(prefix.Path() / "data" / "levels");
    // A level list of its own, broken on purpose: only a program reading it names it.
    std::ofstream(prefix.Path() / "data" / "levels" / "levels.txt") << "level Normal Normal None 01.txt\n";
    std::ofstream(prefix.Path() / "data" / "levels" / "01.txt") << "BBBBBBBB\nRRRRRRRX\n";

    std::string output;
    const int status = RunCommand("POPGRID_SAVE_DIR='" + (prefix.Path() / "save").string() + "' '" +
                                      (prefix.Path() / "popgrid").string() + "' --headless --bot --levels 1",
                                  output);
    EXPECT_EQ(status, 2) << output;
    EXPECT_NE(output.find((prefix.Path() / "data" / "levels" / "01.txt").string() + ":2:"), std::string::npos)
        << output;
}
