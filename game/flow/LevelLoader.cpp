/*
 * Turns a level list and its layout drawings into checked records, stopping at the first fault.
 * LoadLevelFolder reads and parses the list, then parses each distinct layout file once and copies
 * the result into the records that name it. Both parsers walk their text with a LineReader, whose
 * line numbers go into the faults. Nothing is kept between calls; read faults travel as strings,
 * parse faults as LevelFileError values.
 */
#include "game/flow/LevelLoader.h"

#include <map>

#include "game/board/BoardModel.h"
#include "game/flow/DataFileText.h"

namespace Vantorel::LevelMap {

namespace {

using DataText::LineReader;
using DataText::Quote;
using DataText::Trim;

using DataText::ParseNumber;
using DataText::Words;

// Reads a level file whole into text; returns what is wrong with it, or "" when it was read.
std::string ReadFile(const std::filesystem::path& path, std::string& text) {
    return DataText::ReadFile(path, text, MaxLevelFileBytes, "a level file");
}

// Longest line either file may hold; anything longer is a broken file, not a level.
constexpr size_t MaxLineLength = 256;

// The match is exact, case included, so "normal" does not match "Normal". On a miss, value keeps
// what it held.
template <class E>
bool ParseName(std::string_view word, std::initializer_list<std::pair<std::string_view, E>> names, E& value) {
    for (const auto& [name, v] : names)
        if (word == name) {
            value = v;
            return true;
        }
    return false;
}

// The letter's case carries the anchor flag and its uppercase form the colour: 'r' sets sticky and
// folds to 'R', giving Red. sticky is written even when the letter is unknown, so use the outputs
// only on true. '.' is refused here, so ParseLayout skips it beforehand.
bool CellColor(char c, BubbleColor& color, bool& sticky) {
    sticky = c >= 'a' && c <= 'z';
    const char upper = sticky ? static_cast<char>(c - 'a' + 'A') : c;
    switch (upper) {
    case 'B': color = BubbleColor::Blue; return true;
    case 'Y': color = BubbleColor::Yellow; return true;
    case 'R': color = BubbleColor::Red; return true;
    case 'G': color = BubbleColor::Green; return true;
    case 'P': color = BubbleColor::Pink; return true;
    case 'C': color = BubbleColor::Cyan; return true;
    default: return false;
    }
}

// Copies the file name, so the error does not depend on the caller's view, and converts implicitly
// to a LevelFileResult of either kind, which lets the parsers return it directly.
LevelFileError Fault(std::string_view file, int line, std::string fault) {
    return {.File = std::string(file), .Line = line, .Fault = std::move(fault)};
}

} // namespace

std::string ReadLevelFile(const std::filesystem::path& path, std::string& text) { return ReadFile(path, text); }

std::string LevelFileError::Message() const {
    if (Line > 0) return File + ":" + std::to_string(Line) + ": " + Fault;
    return File + ": " + Fault;
}

// The inverse of CellColor: a new colour needs a letter in both, or written layouts will not parse
// back.
char LayoutCharacter(BubbleColor color, bool sticky) {
    char c = '.';
    switch (color) {
    case BubbleColor::Blue: c = 'B'; break;
    case BubbleColor::Yellow: c = 'Y'; break;
    case BubbleColor::Red: c = 'R'; break;
    case BubbleColor::Green: c = 'G'; break;
    case BubbleColor::Pink: c = 'P'; break;
    case BubbleColor::Cyan: c = 'C'; break;
    // Returns at once because the lowercase shift below suits letters only: a sticky '.' would
    // become 46 - 65 + 97 = 78, which is 'N'.
    case BubbleColor::None: return '.';
    }
    return sticky ? static_cast<char>(c - 'A' + 'a') : c;
}

LevelFileResult<LevelLayout> ParseLayout(std::string_view text, std::string_view fileName, const LayoutRules& rules) {
    LevelLayout layout;
    layout.Columns = rules.Columns;
    std::vector<int> rowLines;
    LineReader reader(text);
    std::string_view raw;
    while (reader.Next(raw)) {
        const int lineNo = reader.Line();
        // Measured before trimming, so surrounding spaces and comment text count towards the limit
        // too.
        if (raw.size() > MaxLineLength) return Fault(fileName, lineNo, "line is too long");
        const std::string_view line = Trim(raw);
        // Skipped lines do not advance layout.Rows, so a row's index and its file line drift
        // apart; rowLines keeps the link.
        if (line.empty() || line.front() == '#') continue;
        // The cell loop indexes every column up to rules.Columns, so the width has to match before
        // it runs.
        if (static_cast<int>(line.size()) != rules.Columns)
            return Fault(fileName, lineNo,
                         "row is " + std::to_string(line.size()) + " cells wide, the board is " +
                             std::to_string(rules.Columns));
        // Tested before the row is added: with MaxRows 3, the fourth row finds Rows at 3 and is
        // refused.
        if (layout.Rows >= rules.MaxRows)
            return Fault(fileName, lineNo,
                         "more than " + std::to_string(rules.MaxRows) + " rows: the board holds " +
                             std::to_string(rules.MaxRows) + " above its danger line and the launcher");
        for (int column = 0; column < rules.Columns; ++column) {
            const char c = line[static_cast<size_t>(column)];
            if (c == '.') continue;
            LayoutCell cell{.Column = column, .Row = layout.Rows};
            if (!CellColor(c, cell.Color, cell.Sticky))
                return Fault(fileName, lineNo,
                             "unknown cell " + Quote(std::string_view(&c, 1)) + " in column " +
                                 std::to_string(column + 1) + " (cells: . B Y R G P C, lowercase for an anchor)");
            layout.Cells.push_back(cell);
        }
        // Grows in step with Rows, so rowLines[r] is the file line of row r.
        rowLines.push_back(lineNo);
        ++layout.Rows;
    }
    const int lastLine = reader.Line() > 0 ? reader.Line() : 1;
    if (layout.Rows == 0) return Fault(fileName, lastLine, "layout has no rows");
    if (layout.Cells.empty()) return Fault(fileName, lastLine, "layout has no bubbles");
    if (rules.RequireAnchor) {
        // A temporary board of just the layout's size, filled only to ask which bubbles hang
        // loose.
        BoardModel board(layout.Columns, layout.Rows, layout.Rows);
        for (const LayoutCell& cell : layout.Cells) board.Set(cell.Column, cell.Row, ToIndex(cell.Color), cell.Sticky);
        // The first loose bubble in reading order: top row first, left to right.
        const std::vector<BoardCell> loose = board.Unanchored();
        if (!loose.empty())
            return Fault(fileName, rowLines[static_cast<size_t>(loose.front().Row)],
                         "bubble in column " + std::to_string(loose.front().Column + 1) +
                             " is not joined to any anchor (lowercase cell)");
    }
    return layout;
}

// Settings may stand before, between or after the records, because their checks against the record
// count wait until all lines are read.
LevelFileResult<LevelListFile> ParseLevelList(std::string_view text, std::string_view fileName) {
    LevelListFile list;
    // The line each setting was found on, 0 while unset. It detects a repeated setting and locates
    // the range faults raised after the loop.
    int startLine = 0;
    int skipLine = 0;
    LineReader reader(text);
    std::string_view raw;
    while (reader.Next(raw)) {
        const int lineNo = reader.Line();
        if (raw.size() > MaxLineLength) return Fault(fileName, lineNo, "line is too long");
        std::string_view line = raw;
        // Unlike in a layout, '#' cuts the line wherever it stands, so a layout file name cannot
        // contain one.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(Trim(line));
        if (words.empty()) continue;
        const std::string_view key = words[0];
        if (key == "start" || key == "skip") {
            int& seen = key == "start" ? startLine : skipLine;
            if (seen != 0)
                return Fault(fileName, lineNo, std::string(key) + " is already set on line " + std::to_string(seen));
            int value = 0;
            if (words.size() != 2 || !ParseNumber(words[1], value))
                return Fault(fileName, lineNo, std::string(key) + " needs one whole number");
            if (key == "start") {
                if (value < -1) return Fault(fileName, lineNo, "start must be -1 (no override) or a record index");
                list.StartLevel = value;
            } else {
                if (value < 0) return Fault(fileName, lineNo, "skip must not be negative");
                list.SkipLevels = value;
            }
            seen = lineNo;
        } else if (key == "level") {
            // The key and its four fields; a file name with a space in it would split into more
            // words and be refused.
            if (words.size() != 5)
                return Fault(fileName, lineNo, "a level record needs a type, a difficulty, a popup and a layout file");
            if (static_cast<int>(list.Records.size()) >= MaxLevelRecords)
                return Fault(fileName, lineNo,
                             "more than " + std::to_string(MaxLevelRecords) +
                                 " level records, the most a list may hold");
            LevelRecordFile record{.Line = lineNo};
            using LT = LevelType;
            using LD = LevelDifficulty;
            if (!ParseName<LT>(words[1], {{"Normal", LT::Normal}, {"Hard", LT::Hard}, {"VeryHard", LT::VeryHard}},
                               record.Type))
                return Fault(fileName, lineNo, "unknown level type " + Quote(words[1]) + " (Normal, Hard, VeryHard)");
            if (!ParseName<LD>(words[2], {{"Normal", LD::Normal}, {"Hard", LD::Hard}, {"VeryHard", LD::VeryHard}},
                               record.Difficulty))
                return Fault(fileName, lineNo, "unknown difficulty " + Quote(words[2]) + " (Normal, Hard, VeryHard)");
            if (!ParseName<LevelPopup>(words[3], {{"None", LevelPopup::None}, {"Gift", LevelPopup::Gift}},
                                       record.Popup))
                return Fault(fileName, lineNo, "unknown popup " + Quote(words[3]) + " (None, Gift)");
            const std::string_view file = words[4];
            // "-" leaves LayoutFile empty, which LoadLevelFolder takes as a record without a
            // layout.
            if (file != "-") {
                // The name is later joined to the list's folder, so separators and dot names are
                // refused: "02.txt" passes, "sub/02.txt" does not.
                if (file.find('/') != std::string_view::npos || file.find('\\') != std::string_view::npos ||
                    file == "." || file == "..")
                    return Fault(fileName, lineNo,
                                 "layout file " + Quote(file) + " must be a plain name in the list's folder");
                record.LayoutFile = std::string(file);
            }
            list.Records.push_back(std::move(record));
        } else {
            return Fault(fileName, lineNo, "unknown entry " + Quote(key) + " (start, skip, level)");
        }
    }
    const int count = static_cast<int>(list.Records.size());
    if (count == 0) return Fault(fileName, reader.Line() > 0 ? reader.Line() : 1, "no level records");
    // CorrectLevel divides by count - skip, which must stay above 0. With 10 records and skip 5,
    // level 12 maps to 5 + (12 - 5) % 5 = 7. The default 0 cannot fail here, so skipLine is set.
    if (list.SkipLevels >= count)
        return Fault(fileName, skipLine,
                     "skip " + std::to_string(list.SkipLevels) + " must be below the number of records (" +
                         std::to_string(count) + ")");
    // With 3 records the highest start is 2. The default -1 always passes, so startLine names a
    // real line.
    if (list.StartLevel >= count)
        return Fault(fileName, startLine,
                     "start " + std::to_string(list.StartLevel) + " is past the last record (" +
                         std::to_string(count - 1) + ")");
    return list;
}

LevelFileResult<LevelListFile> LoadLevelFolder(const std::filesystem::path& folder, const LayoutRules& rules) {
    const std::filesystem::path listPath = folder / "levels.txt";
    std::string text;
    if (const std::string fault = ReadFile(listPath, text); !fault.empty()) return Fault(listPath.string(), 0, fault);
    LevelFileResult<LevelListFile> parsed = ParseLevelList(text, listPath.string());
    if (!parsed) return parsed;
    LevelListFile list = std::move(parsed.Value());
    // Records may share a layout; each file is read once.
    std::map<std::string, LevelLayout> layouts;
    // Taken by reference, because the parsed layout is written into the record itself.
    for (LevelRecordFile& record : list.Records) {
        if (record.LayoutFile.empty()) continue;
        auto known = layouts.find(record.LayoutFile);
        if (known == layouts.end()) {
            const std::filesystem::path path = folder / record.LayoutFile;
            std::string layoutText;
            // An unreadable layout is reported at the record that names it in the list, whereas a
            // parse fault below points into the layout file.
            if (const std::string fault = ReadFile(path, layoutText); !fault.empty())
                return Fault(listPath.string(), record.Line, "layout file " + Quote(record.LayoutFile) + " " + fault);
            LevelFileResult<LevelLayout> layout = ParseLayout(layoutText, path.string(), rules);
            if (!layout) return layout.Error();
            // Leaves known on the new entry, so the copy below serves both fresh and repeated
            // names.
            known = layouts.emplace(record.LayoutFile, std::move(layout.Value())).first;
        }
        // A copy, since the map ends with this call and other records may need the same entry.
        record.Layout = known->second;
    }
    return list;
}

} // namespace Vantorel::LevelMap
