#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace worm {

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

}  // namespace worm
