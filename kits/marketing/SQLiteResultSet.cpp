/*
 * Holds a finished query's rows in memory with a cursor over them, independent of the statement
 * and connection they came from.
 */
#include "kits/marketing/SQLiteResultSet.h"

namespace os::kit {

SQLiteResultSet::SQLiteResultSet(std::vector<std::string> columns, std::vector<std::vector<Value>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

bool SQLiteResultSet::next() {
    if (position_ >= rows_.size()) {
        // The cursor parks one past the last row: with two rows it goes 1, 2, 3 and stays at 3,
        // where values read as null.
        position_ = rows_.size() + 1;
        return false;
    }
    ++position_;
    return true;
}

const Value& SQLiteResultSet::value(std::size_t column) const {
    if (position_ == 0 || position_ > rows_.size() || column >= columns_.size()) return nullValue();
    return rows_[position_ - 1][column];
}

const Value& SQLiteResultSet::value(const std::string& column) const {
    // When two columns share a name, the leftmost one answers.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i] == column) return value(i);
    return nullValue();
}

Dictionary SQLiteResultSet::rowDictionary() const {
    Dictionary d;
    if (position_ == 0 || position_ > rows_.size()) return d;
    for (std::size_t i = 0; i < columns_.size(); ++i) d.set(columns_[i], rows_[position_ - 1][i]);
    return d;
}

}  // namespace os::kit
