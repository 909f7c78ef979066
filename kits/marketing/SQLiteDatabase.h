#pragma once
// A thin wrapper over one SQLite database file: statements with bound values and result sets.
// Bound values: null, booleans and integers (as integers), reals, texts, data (as blobs) and dates
// (as reals, seconds since 1970); containers and object references are refused with an error.
// Failures come back as false / nullptr with an os::Error in kSQLiteErrorDomain (the SQLite result
// code as code, its message as description). Not thread-safe: use it through an SQLiteQueue.
#include <cstdint>
#include <string>
#include <vector>

#include "kits/marketing/SQLiteResultSet.h"
#include "os/base/Error.h"
#include "os/base/Object.h"

struct sqlite3;

namespace os::kit {

extern const char* const kSQLiteErrorDomain;  // "SQLiteErrorDomain"

class SQLiteDatabase : public Object {
public:
    // Opens (creating when missing) the file at `path`; ":memory:" gives a private in-memory one.
    static Ref<SQLiteDatabase> open(const std::string& path, Error* error = nullptr);
    explicit SQLiteDatabase(sqlite3* handle);
    ~SQLiteDatabase() override;

    // One statement; its rows, if any, are ignored.
    bool execute(const std::string& sql, const std::vector<Value>& bindings = {}, Error* error = nullptr);
    // One statement and every row it gives.
    Ref<SQLiteResultSet> query(const std::string& sql, const std::vector<Value>& bindings = {},
                               Error* error = nullptr);

    std::int64_t lastInsertRowId() const;
    int changes() const;  // rows changed by the last statement

    bool beginTransaction(Error* error = nullptr) { return execute("BEGIN", {}, error); }
    bool commit(Error* error = nullptr) { return execute("COMMIT", {}, error); }
    bool rollback(Error* error = nullptr) { return execute("ROLLBACK", {}, error); }

    void close();
    bool isOpen() const { return handle_ != nullptr; }

private:
    sqlite3* handle_;
    Ref<SQLiteResultSet> run(const std::string& sql, const std::vector<Value>& bindings, bool collect, Error* error);
};

}  // namespace os::kit
