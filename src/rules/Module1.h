#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace worm {

// Direction codes, equal to the arrow keys' codes.
enum DirectionCode : int16_t { Left = 37, Up = 38, Right = 39, Down = 40 };

// The reverse of a direction; 0 for anything else, such as "none yet".
constexpr int16_t Opposite(int direction) {
    switch (direction) {
        case Left:
            return Right;
        case Right:
            return Left;
        case Up:
            return Down;
        case Down:
            return Up;
        default:
            return 0;
    }
}

// The worm table: rows 0 to 2 (shape number, grid row, grid column) and
// columns 0 to n. Column 1 is the head, column n the tail; column 0 is unused.
// A cell may be empty, which reads as 0.
class WormTable {
public:
    WormTable() = default;  // no columns at all
    explicit WormTable(int lastColumn) : columns_(static_cast<size_t>(lastColumn + 1)) {}

    // n: the last column index, which is the worm's length.
    int n() const { return static_cast<int>(columns_.size()) - 1; }

    int16_t operator()(int row, int column) const { return cell(row, column).value_or(0); }
    bool empty(int row, int column) const { return !cell(row, column).has_value(); }
    void set(int row, int column, int16_t v) {
        columns_.at(static_cast<size_t>(column)).at(row) = v;
    }

    // One more column, every existing cell kept.
    void addColumn() { columns_.emplace_back(); }

private:
    using Column = std::array<std::optional<int16_t>, 3>;
    const std::optional<int16_t>& cell(int row, int column) const {
        return columns_.at(static_cast<size_t>(column)).at(static_cast<size_t>(row));
    }
    std::vector<Column> columns_;
};

// The wall grid: rows 0 to lastRow, columns 0 to lastColumn; 0 is free,
// anything else is the number of the wall shape on that cell.
class WallGrid {
public:
    WallGrid() = default;
    WallGrid(int lastRow, int lastColumn)
        : lastRow_(lastRow),
          lastColumn_(lastColumn),
          cells_(static_cast<size_t>((lastRow + 1) * (lastColumn + 1)), 0) {}

    int lastRow() const { return lastRow_; }
    int lastColumn() const { return lastColumn_; }
    bool contains(int row, int column) const {
        return row >= 0 && row <= lastRow_ && column >= 0 && column <= lastColumn_;
    }
    int16_t& operator()(int row, int column) { return cells_.at(offset(row, column)); }
    int16_t operator()(int row, int column) const { return cells_.at(offset(row, column)); }

private:
    size_t offset(int row, int column) const {
        return contains(row, column) ? static_cast<size_t>(row * (lastColumn_ + 1) + column)
                                     : cells_.size();
    }
    int lastRow_ = -1;
    int lastColumn_ = -1;
    std::vector<int16_t> cells_;
};

// The whole game state, shared by the form's handlers.
struct Module1 {
    int16_t FieldCols = 0;
    int16_t FieldRows = 0;
    int16_t CellSize = 0;
    int16_t Direction = 0;
    int16_t LastDirection = 0;
    int16_t FoodRow = 0;
    int16_t FoodCol = 0;
    int16_t Bonus = 0;
    int16_t Paused = 0;
    int16_t WallCount = 0;
    int16_t LevelIndex = 0;

    WormTable Segments;
    WallGrid Field;

    // Ten segments in grid row 10, head in column 11, heading right; no
    // shapes yet. The caller has already destroyed the old worm's shapes.
    void PlaceWormAtStart();
    // Heading right, no step taken yet: how the worm sets off on every level.
    void SetStartDirection();
};

}  // namespace worm
