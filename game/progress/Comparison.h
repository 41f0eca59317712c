#pragma once

/// How a value is compared with another (the level masks compare the stored level).
enum class Comparison : int {
    Equal = 0,
    Lesser = 1,
    Greater = 2,
    LesserOrEqual = 3,
    GreaterOrEqual = 4,
};
