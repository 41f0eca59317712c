// Runs the level file fuzz target over a few malformed inputs in every build, so the target
// itself stays compiled and its checks run even where libFuzzer is not available.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/LevelFileFuzz.cpp" // NOLINT: the target's entry point, compiled into this test

namespace {

int Fuzz(const std::string& text) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(LevelFileFuzzTarget, SurvivesMalformedInputs) {
    const std::string inputs[] = {
        "",
        "\n\n\n",
        std::string("level\0Normal", 12),
        "level Normal Normal None\r\nskip\n",
        "skip 2147483647\nlevel Normal Normal None a\n",
        "skip -2147483648\n",
        "start 0\nlevel Normal Normal None -\n",
        "bbbbbbbb\nBBB\x01\xff\xfe"
        "BBB\n",
        std::string(100000, '\n'),
        std::string(5000, 'b'),
        "b.b.b.b.\n.B.B.B.B\n",
        "#\n#\n#########\nbbbbbbbb",
        "level Normal Normal None ..\n",
    };
    for (const std::string& text : inputs) EXPECT_EQ(Fuzz(text), 0);
}

} // namespace
