/*
 * Keeps a layout both as the file's text lines and as a grid of cells, so that edits can be
 * written back without disturbing the rest of the file. Parse fills both and copies the grid
 * twice: _loadedCells tells Text which row lines may keep their text, _savedCells tells Modified
 * what is unsaved. Place, Undo and Redo touch the grid alone; Text merges it into the lines, and
 * Check and Save work from that text.
 */
#include "app/editor/LayoutDocument.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Vantorel::LevelMap;

namespace {

// Parse numbers the rows by this test, so it has to agree with ParseLayout on which lines are
// rows.
bool IsRowLine(std::string_view line) {
    size_t b = 0;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t' || line[b] == '\r')) ++b;
    return b < line.size() && line[b] != '#';
}

std::string SystemReason(int error) { return std::strerror(error); }

} // namespace

LevelFileResult<LayoutDocument> LayoutDocument::Load(const std::filesystem::path& path, const LayoutRules& rules) {
    std::string text;
    if (const std::string fault = ReadLevelFile(path, text); !fault.empty())
        return LevelFileError{.File = path.string(), .Line = 0, .Fault = fault};
    return Parse(text, path.string(), rules);
}

LevelFileResult<LayoutDocument> LayoutDocument::Parse(std::string_view text, std::string fileName,
                                                      const LayoutRules& rules) {
    LevelFileResult<LevelLayout> parsed = ParseLayout(text, fileName, rules);
    if (!parsed) return parsed.Error();
    LayoutDocument doc;
    doc._file = fileName;
    doc._rules = rules;
    size_t pos = 0;
    int row = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        Line line;
        if (end == std::string_view::npos) {
            line.Text = std::string(text.substr(pos));
            pos = text.size();
        } else {
            line.Text = std::string(text.substr(pos, end - pos));
            line.Ending = "\n";
            pos = end + 1;
        }
        // "ab\r\n" is kept as "ab" and "\r\n", so a row drawn anew still gets its own line ending.
        if (!line.Text.empty() && line.Text.back() == '\r') {
            line.Text.pop_back();
            line.Ending = "\r" + line.Ending;
        }
        if (IsRowLine(line.Text)) line.Row = row++;
        doc._lines.push_back(std::move(line));
    }
    doc._fileRows = row;
    // Sized for the most rows allowed, not the file's, so bubbles can be placed below the last
    // row.
    doc._cells.assign(static_cast<size_t>(rules.MaxRows * rules.Columns), EditorBubble{});
    for (const LayoutCell& cell : parsed.Value().Cells)
        doc.Cell({cell.Column, cell.Row}) = EditorBubble{cell.Color, cell.Sticky};
    doc._loadedCells = doc._cells;
    doc._savedCells = doc._cells;
    return doc;
}

// With 5 rows in the file and a bubble in row 7 this gives 8; rows 5 and 6 count as empty rows.
int LayoutDocument::Rows() const {
    int rows = _fileRows;
    for (int r = _fileRows; r < MaxRows(); ++r)
        for (int c = 0; c < Columns(); ++c)
            if (!At({c, r}).Empty()) rows = r + 1;
    return rows;
}

bool LayoutDocument::Holds(BoardCell cell) const {
    return cell.Column >= 0 && cell.Column < Columns() && cell.Row >= 0 && cell.Row < MaxRows();
}

EditorBubble LayoutDocument::At(BoardCell cell) const {
    if (!Holds(cell)) return {};
    return _cells[static_cast<size_t>(cell.Row * Columns() + cell.Column)];
}

std::optional<BoardCell> LayoutDocument::CellUnder(const BoardGeometry& geometry, float x, float y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    const BoardCell cell = geometry.CellOf({x, y, 0});
    if (!Holds(cell)) return std::nullopt;
    return cell;
}

bool LayoutDocument::Place(BoardCell cell, EditorBubble bubble) {
    if (!Holds(cell) || At(cell) == bubble) return false;
    if (bubble.Empty()) bubble.Sticky = false;
    // Drops the edits that were undone: after three edits and one undo _done is 2, so the third
    // goes and can no longer be redone.
    _edits.resize(_done);
    _edits.push_back({cell, At(cell), bubble});
    ++_done;
    Cell(cell) = bubble;
    return true;
}

bool LayoutDocument::Undo() {
    if (!CanUndo()) return false;
    // _done counts the edits in force. The last of them sits just below it, so Undo steps down
    // before reading, while Redo reads first and then steps up.
    const Edit& edit = _edits[--_done];
    Cell(edit.Cell) = edit.Before;
    return true;
}

bool LayoutDocument::Redo() {
    if (!CanRedo()) return false;
    const Edit& edit = _edits[_done++];
    Cell(edit.Cell) = edit.After;
    return true;
}

LevelLayout LayoutDocument::Layout() const {
    LevelLayout layout;
    layout.Columns = Columns();
    layout.Rows = Rows();
    for (int r = 0; r < layout.Rows; ++r)
        for (int c = 0; c < Columns(); ++c)
            if (const EditorBubble b = At({c, r}); !b.Empty())
                layout.Cells.push_back({.Column = c, .Row = r, .Color = b.Color, .Sticky = b.Sticky});
    return layout;
}

std::string LayoutDocument::Text() const {
    auto rowText = [&](int r) {
        std::string out;
        for (int c = 0; c < Columns(); ++c) out += LayoutCharacter(At({c, r}).Color, At({c, r}).Sticky);
        return out;
    };
    // Compares with the loaded cells, not the saved ones: Save does not renew the lines' text, so
    // a row changed since loading must be drawn from its cells even after a save.
    auto unchanged = [&](int r) {
        for (int c = 0; c < Columns(); ++c)
            if (_cells[static_cast<size_t>(r * Columns() + c)] != _loadedCells[static_cast<size_t>(r * Columns() + c)])
                return false;
        return true;
    };
    const int rows = Rows();
    std::string out;
    for (const Line& line : _lines) {
        const bool lastRowLine = line.Row >= 0 && line.Row == _fileRows - 1;
        if (line.Row < 0 || unchanged(line.Row))
            out += line.Text;
        else
            out += rowText(line.Row);
        // The rows drawn below the file's last row follow it, with its line ending.
        if (lastRowLine && rows > _fileRows) {
            // A last row without an ending needs one before rows can follow it. The last added row
            // then goes without, so the file still ends as it did.
            const std::string ending = line.Ending.empty() ? std::string("\n") : line.Ending;
            out += ending;
            for (int r = _fileRows; r < rows; ++r)
                out += rowText(r) + (r + 1 < rows || !line.Ending.empty() ? ending : "");
        } else {
            out += line.Ending;
        }
    }
    return out;
}

std::string LayoutDocument::Check() const {
    LevelFileResult<LevelLayout> parsed = ParseLayout(Text(), _file.string(), _rules);
    return parsed ? std::string() : parsed.Error().Message();
}

std::string LayoutDocument::Save() {
    if (std::string fault = Check(); !fault.empty()) return "the layout would not load: " + fault;
    const std::string text = Text();
    // Beside the file, so both are in one directory and rename can replace the file in a single
    // step.
    const std::filesystem::path temp = _file.string() + ".saving";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + temp.string() + ": " + SystemReason(errno);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so EIO stands for it.
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temp.c_str());
            return "cannot write " + temp.string() + ": " + SystemReason(error);
        }
        written += static_cast<size_t>(n);
    }
    // The file keeps its permissions.
    struct stat original {};
    if (::stat(_file.c_str(), &original) == 0) ::fchmod(fd, original.st_mode & 07777);
    // The text must be on disk before the rename, or a crash could leave the file's name on
    // incomplete data.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        // Taken before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(temp.c_str());
        return "cannot write " + temp.string() + ": " + SystemReason(error);
    }
    if (::rename(temp.c_str(), _file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return "cannot replace " + _file.string() + ": " + SystemReason(error);
    }
    // Reached after the rename has worked, so a failed save leaves the document marked as
    // modified.
    _savedCells = _cells;
    return {};
}
