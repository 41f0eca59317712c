#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/board/BoardGeometry.h"
#include "game/board/BubbleColor.h"
#include "game/flow/LevelDifficulty.h"
#include "game/flow/LevelPopup.h"
#include "game/flow/LevelType.h"

// The level files of data/levels/:
//
// levels.txt, the level list. '#' starts a comment; blank lines are ignored. Two settings and
// one record per line, in play order:
//     start -1                      record index played whatever the stored level (-1: none)
//     skip 5                        leading records played once before the list loops
//     level Normal Normal None 01.txt
//           type   difficulty popup layout file ('-' for a level without a layout)
// Types and difficulties: Normal, Hard, VeryHard. Popups: None, Gift.
//
// NN.txt, one layout: rows of cells drawn top row first, one character per cell, every row
// as wide as the board. '.' empty; B Blue, Y Yellow, R Red, G Green, P Pink, C Cyan; an
// uppercase letter is a plain bubble, a lowercase one a sticky anchor. '#' lines are comments.

namespace Vantorel::LevelMap {

/// The largest level file read (a list or a layout): many times the shipped data.
inline constexpr std::uintmax_t MaxLevelFileBytes = 1024 * 1024;
/// The most records a level list may hold.
inline constexpr int MaxLevelRecords = 10000;

/// What is wrong with a level file, and where.
struct LevelFileError {
    /// The file's name as given to the parser (the path when loaded from disk).
    std::string File;
    /// Line number, counted from 1; 0 when the fault is not on one line (a missing file).
    int Line = 0;
    /// What is wrong, in plain words.
    std::string Fault;

    /// "file:line: fault" (or "file: fault" without a line).
    std::string Message() const;
};

/// A parsed value or the first fault found. Never throws.
template <class T>
class LevelFileResult {
public:
    LevelFileResult(T value) : _value(std::move(value)) {}              // NOLINT: implicit on purpose
    LevelFileResult(LevelFileError error) : _error(std::move(error)) {} // NOLINT

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }
    /// The value; only when Ok().
    const T& Value() const { return *_value; }
    T& Value() { return *_value; }
    /// The fault; only when !Ok().
    const LevelFileError& Error() const { return _error; }

private:
    std::optional<T> _value;
    LevelFileError _error;
};

/// One bubble of a layout.
struct LayoutCell {
    /// Column from the left, 0 .. Columns - 1.
    int Column = 0;
    /// Row from the top, 0 .. Rows - 1.
    int Row = 0;
    BubbleColor Color = BubbleColor::None;
    /// A sticky anchor: bubbles joined to it do not fall.
    bool Sticky = false;
};

/// A layout as drawn in its file.
struct LevelLayout {
    int Columns = 0;
    int Rows = 0;
    /// The bubbles, row by row from the top, left to right.
    std::vector<LayoutCell> Cells;
};

/// One record of the level list.
struct LevelRecordFile {
    LevelType Type = LevelType::Normal;
    LevelDifficulty Difficulty = LevelDifficulty::Normal;
    LevelPopup Popup = LevelPopup::None;
    /// The layout file's name, relative to the list's folder; empty for a level without one.
    std::string LayoutFile;
    /// The parsed layout (filled by `LoadLevelFolder`).
    std::optional<LevelLayout> Layout;
    /// Line of the record in the list file.
    int Line = 0;
};

/// The whole level list.
struct LevelListFile {
    int StartLevel = -1;
    int SkipLevels = 0;
    std::vector<LevelRecordFile> Records;
};

/// Limits a layout is checked against.
struct LayoutRules {
    /// Every row must be exactly this wide (the board's width in cells).
    int Columns = 8;
    /// At most this many rows: what the board holds between its top row and its danger line,
    /// clear of the launcher (`BoardGeometry::MaxLayoutRows`).
    int MaxRows = BoardGeometry{}.MaxLayoutRows();
    /// Whether a layout needs at least one sticky anchor (level files do: without one the
    /// whole board falls at the first removal).
    bool RequireAnchor = true;

    /// The rules of a board: its width, and the rows it holds.
    static LayoutRules ForBoard(const BoardGeometry& geometry) {
        return {.Columns = geometry.LineSize, .MaxRows = geometry.MaxLayoutRows()};
    }
};

/// Parses a layout's text. fileName only names the file in faults.
LevelFileResult<LevelLayout> ParseLayout(std::string_view text, std::string_view fileName,
                                         const LayoutRules& rules = {});
/// Parses the level list's text (the layouts are not read). Checks the settings and records,
/// at least one and at most `MaxLevelRecords` records, 0 <= skip < record count and start <
/// record count.
LevelFileResult<LevelListFile> ParseLevelList(std::string_view text, std::string_view fileName);
/// Reads folder/levels.txt and every layout file it names; the first fault of any file wins.
/// Only plain files are read, of at most `MaxLevelFileBytes` each: a folder, a pipe or a
/// device in a file's place, or a larger file, is a fault that names the file.
LevelFileResult<LevelListFile> LoadLevelFolder(const std::filesystem::path& folder, const LayoutRules& rules = {});

/// Reads a level file whole into text, by the rules `LoadLevelFolder` reads with (a plain file
/// of at most `MaxLevelFileBytes`); returns what is wrong with it, or "" when it was read.
std::string ReadLevelFile(const std::filesystem::path& path, std::string& text);

/// The character of a layout cell ('.' for an empty cell).
char LayoutCharacter(BubbleColor color, bool sticky);

} // namespace Vantorel::LevelMap
