#pragma once
#include <array>
#include <string>
#include <string_view>

namespace NameGenerator {

/// Pronounceable player names for the simulated leaderboard: consonant groups and vowels in
/// turn, each kind coming back by a chance that rises every step it is left out. Static data
/// and static operations only; draws come from `Engine::Random`. Main thread only.
class RandomName {
public:
    RandomName() = delete;

    /// The consonant groups, in drawing order. "l" stands twice, so it comes twice as often;
    /// "sh" and "zh" are single entries.
    static constexpr std::array<std::string_view, 22> Consonants = {
        "b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "l", "n", "p", "q", "r", "s", "sh", "zh", "t", "v", "w", "x"};
    /// The vowels, in drawing order.
    static constexpr std::array<std::string_view, 6> Vowels = {"a", "e", "i", "o", "u", "y"};

    /// Rise of the consonant chance after a step without a consonant.
    static constexpr float ConstantStep = 0.3f;
    /// Rise of the vowel chance after a step without a vowel.
    static constexpr float VowelStep = 0.5f;

    /// A new name: `GenerateName` with a target length drawn in [4, 9), so 4 to 10 characters.
    static std::string GetName();
    /// A name of at least length characters (at most length + 2: one step adds "sh" or "zh"
    /// and a vowel), its first character in upper case by the plain ASCII rule, whatever the
    /// user's locale. length must be at least 1.
    static std::string GenerateName(int length);
    /// One consonant group, drawn uniformly over `Consonants`.
    static std::string_view NewConstant();
    /// One vowel, drawn uniformly over `Vowels`.
    static std::string_view NewVowel();
};

} // namespace NameGenerator
