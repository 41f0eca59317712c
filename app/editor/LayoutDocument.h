#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/BoardGeometry.h"
#include "game/board/BubbleColor.h"
#include "game/flow/LevelLoader.h"

/// A bubble the editor can place: a colour, plain or an anchor.
struct EditorBubble {
    BubbleColor Color = BubbleColor::None;
    bool Sticky = false;
    bool operator==(const EditorBubble&) const = default;
    /// Empty cell.
    bool Empty() const { return Color == BubbleColor::None; }
};

/// A layout file being edited: its cells, the edits that can be undone and redone, and the
/// file's other lines (comments, blank lines, each row's spacing and line ending), so saving
/// an unchanged layout writes the bytes it was read from.
///
/// Saving keeps the file's lines in place: each layout row line gets its row's cells (an
/// unchanged row keeps its text as it was), rows drawn below the last one are added after it,
/// and rows that were emptied stay as empty rows. A layout the level loader would refuse is not
/// saved.
class LayoutDocument {
public:
    /// Reads and parses a layout file; the loader's fault when it does not load.
    static Vantorel::LevelMap::LevelFileResult<LayoutDocument> Load(const std::filesystem::path& path,
                                                                    const Vantorel::LevelMap::LayoutRules& rules = {});
    /// Parses a layout's text; fileName names the file in faults and is where `Save` writes.
    static Vantorel::LevelMap::LevelFileResult<LayoutDocument> Parse(std::string_view text, std::string fileName,
                                                                     const Vantorel::LevelMap::LayoutRules& rules = {});

    int Columns() const { return _rules.Columns; }
    /// The most rows the layout may have.
    int MaxRows() const { return _rules.MaxRows; }
    /// The rows the layout has now (its lowest bubble's row + 1, at least the file's rows).
    int Rows() const;
    const std::filesystem::path& File() const { return _file; }

    /// The bubble in a cell (empty outside the layout).
    EditorBubble At(BoardCell cell) const;
    /// Whether a cell is one the layout can hold.
    bool Holds(BoardCell cell) const;
    /// The cell of the layout under a world point on a board of geometry, or nothing off it.
    std::optional<BoardCell> CellUnder(const BoardGeometry& geometry, float x, float y) const;

    /// Puts bubble in cell (an empty bubble clears it); false, and nothing changes, when the
    /// cell is off the layout or already holds it. Every change can be undone.
    bool Place(BoardCell cell, EditorBubble bubble);
    bool Remove(BoardCell cell) { return Place(cell, {}); }

    bool CanUndo() const { return _done > 0; }
    bool CanRedo() const { return _done < _edits.size(); }
    /// Takes back the last change, or does again the last one taken back; false when there is
    /// none.
    bool Undo();
    bool Redo();
    /// Whether the cells differ from the ones last loaded or saved.
    bool Modified() const { return _cells != _savedCells; }

    /// The layout as the level loader gives it (for play-testing).
    Vantorel::LevelMap::LevelLayout Layout() const;
    /// The file's text with the current cells.
    std::string Text() const;
    /// Checks the text against the loader's rules; the loader's fault, or "" when it loads.
    std::string Check() const;
    /// Writes the file safely: the text goes to a file beside it, which then replaces it, so a
    /// failed save leaves the file as it was. Returns "" when saved, else why not (the layout
    /// does not load, or the system's reason).
    std::string Save();

private:
    struct Line {
        /// The line without its ending.
        std::string Text;
        /// "\n", "\r\n" or "" (the last line without one).
        std::string Ending;
        /// The layout row it draws, or -1 for a comment or blank line.
        int Row = -1;
    };
    struct Edit {
        BoardCell Cell;
        EditorBubble Before;
        EditorBubble After;
    };
    EditorBubble& Cell(BoardCell cell) { return _cells[static_cast<size_t>(cell.Row * Columns() + cell.Column)]; }

    std::filesystem::path _file;
    Vantorel::LevelMap::LayoutRules _rules;
    std::vector<Line> _lines;
    int _fileRows = 0;
    std::vector<EditorBubble> _cells; // MaxRows x Columns, row by row
    std::vector<EditorBubble> _loadedCells;
    std::vector<EditorBubble> _savedCells;
    std::vector<Edit> _edits;
    size_t _done = 0;
};
