#pragma once
// The rows of one query, read in full when the query ran: step through them with next().
#include <optional>
#include <string>
#include <vector>

#include "os/base/Value.h"

namespace os::kit {

class SQLiteResultSet : public Object {
public:
    SQLiteResultSet(std::vector<std::string> columns, std::vector<std::vector<Value>> rows);

    // Moves to the next row; false after the last one.
    bool next();
    std::size_t columnCount() const { return columns_.size(); }
    const std::vector<std::string>& columnNames() const { return columns_; }
    std::size_t rowCount() const { return rows_.size(); }

    // The current row's value (null outside a row or for an unknown column).
    const Value& value(std::size_t column) const;
    const Value& value(const std::string& column) const;
    Dictionary rowDictionary() const;

private:
    std::vector<std::string> columns_;
    std::vector<std::vector<Value>> rows_;
    std::size_t position_ = 0;  // 1-based; 0 before the first next()
};

}  // namespace os::kit
