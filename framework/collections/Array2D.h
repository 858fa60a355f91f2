#pragma once
// A rectangular two-dimensional array: rows are the first dimension, columns the second,
// stored row after row. Every element starts at its default value.
#include <cstddef>
#include <vector>

namespace Halcyra {

template <class T>
class Array2D {
public:
    Array2D() = default;
    // Negative sizes are taken as 0.
    Array2D(int rows, int columns)
        : rows_(rows > 0 && columns > 0 ? rows : 0),
          columns_(rows > 0 && columns > 0 ? columns : 0),
          items_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {}

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Total number of elements.
    int Length() const { return rows_ * columns_; }
    bool Contains(int row, int column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
    // The caller keeps the position inside the array (see Contains).
    T& operator()(int row, int column) { return items_[Index(row, column)]; }
    const T& operator()(int row, int column) const { return items_[Index(row, column)]; }

private:
    std::size_t Index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }
    int rows_ = 0;
    int columns_ = 0;
    std::vector<T> items_;
};

}  // namespace Halcyra
