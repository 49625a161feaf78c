#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace worm {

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

}  // namespace worm
