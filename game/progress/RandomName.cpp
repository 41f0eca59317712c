#include "game/progress/RandomName.h"

#include "engine/core/Random.h"

namespace NameGenerator {

namespace {
// Upper case by the ASCII table alone: a locale's rules (a dotted capital I, say) must not
// change the names the board stores.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

std::string RandomName::GetName() { return GenerateName(Engine::Random::Range(4, 9)); }

std::string RandomName::GenerateName(int length) {
    std::string name;
    float consonantChance = 1;
    float vowelChance = 1;
    while (static_cast<int>(name.size()) < length) {
        if (consonantChance > Engine::Random::Value()) {
            name += NewConstant();
            consonantChance = 0;
        } else {
            consonantChance += ConstantStep;
        }
        if (vowelChance > Engine::Random::Value()) {
            name += NewVowel();
            vowelChance = 0;
        } else {
            vowelChance += VowelStep;
        }
    }
    if (!name.empty()) name[0] = AsciiUpper(name[0]);
    return name;
}

std::string_view RandomName::NewConstant() {
    return Consonants[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(Consonants.size())))];
}

std::string_view RandomName::NewVowel() {
    return Vowels[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(Vowels.size())))];
}

} // namespace NameGenerator
