/*
 * Opens a SQLite connection, runs one statement at a time on it and hands rows back as plain
 * values. Both execute and query go through run, which prepares, checks the number of values,
 * binds, steps to the end and finalizes before it returns, so no statement outlives a call. The
 * connection handle is the shared state: the object owns it, and close sets it to null, which run
 * and the counters test before they touch SQLite. Failures travel back through the optional error
 * pointer, beside a null or false result.
 */
#include "kits/marketing/SQLiteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os::kit {

const char* const kSQLiteErrorDomain = "SQLiteErrorDomain";

namespace {

void fail(Error* error, int code, const std::string& message) {
    if (error) *error = Error(kSQLiteErrorDomain, code, Dictionary{{kLocalizedDescriptionKey, message}});
}

bool bind(sqlite3_stmt* statement, int index, const Value& value, std::string& problem) {
    int rc = SQLITE_OK;
    switch (value.type()) {
        case Value::Type::Null: rc = sqlite3_bind_null(statement, index); break;
        case Value::Type::Bool: rc = sqlite3_bind_int64(statement, index, *value.boolean() ? 1 : 0); break;
        case Value::Type::Integer: rc = sqlite3_bind_int64(statement, index, *value.integer()); break;
        case Value::Type::Real: rc = sqlite3_bind_double(statement, index, *value.real()); break;
        case Value::Type::Date: rc = sqlite3_bind_double(statement, index, value.date()->secondsSince1970); break;
        case Value::Type::Text:
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the statement does
            // not point into the caller's value. The explicit length keeps text with embedded zero
            // bytes whole.
            rc = sqlite3_bind_text(statement, index, value.text()->data(), static_cast<int>(value.text()->size()),
                                   SQLITE_TRANSIENT);
            break;
        case Value::Type::Data:
            rc = sqlite3_bind_blob(statement, index, value.data()->data(), static_cast<int>(value.data()->size()),
                                   SQLITE_TRANSIENT);
            break;
        default: problem = "a value of this kind cannot be bound (parameter " + std::to_string(index) + ")"; return false;
    }
    if (rc != SQLITE_OK) {
        problem = sqlite3_errstr(rc);
        return false;
    }
    return true;
}

Value column(sqlite3_stmt* statement, int i) {
    switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(statement, i)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(statement, i));
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, because fetching may convert the value
            // and the count must describe the converted bytes.
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, i))));
        }
        case SQLITE_BLOB: {
            auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, i));
            return Value(Data(bytes, bytes + sqlite3_column_bytes(statement, i)));
        }
        default: return Value();
    }
}

}  // namespace

namespace {

// A database and its journal files are the user's only. SQLite gives a journal, WAL or shared
// memory file the database file's mode, so the database is made 0600 before SQLite opens it, and
// files an earlier run left readable by others are narrowed.
void makePrivate(const std::string& path) {
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return;
    // The mode given here counts only when the file is created; a file that already exists gets
    // its mode from the fchmod on the open descriptor.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    // Side files that do not exist make chmod fail, which is the usual case, so its result is not
    // looked at.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

}  // namespace

Ref<SQLiteDatabase> SQLiteDatabase::open(const std::string& path, Error* error) {
    makePrivate(path);
    sqlite3* handle = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use the
    // handle at the same time.
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is read from it
        // before it is closed, since the text belongs to the handle.
        fail(error, rc, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        sqlite3_close(handle);
        return nullptr;
    }
    // A statement that meets another connection's lock retries for up to 2000 ms before it fails
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(handle, 2000);
    return make<SQLiteDatabase>(handle);
}

SQLiteDatabase::SQLiteDatabase(sqlite3* handle) : handle_(handle) {}

SQLiteDatabase::~SQLiteDatabase() { close(); }

void SQLiteDatabase::close() {
    // Setting the handle to null afterwards makes a second close, or the destructor after an
    // explicit close, do nothing.
    if (handle_) sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

bool SQLiteDatabase::execute(const std::string& sql, const std::vector<Value>& bindings, Error* error) {
    // A statement that gives no rows still yields an empty result set from run, so null means
    // failure and nothing else.
    return run(sql, bindings, false, error) != nullptr;
}

Ref<SQLiteResultSet> SQLiteDatabase::query(const std::string& sql, const std::vector<Value>& bindings, Error* error) {
    return run(sql, bindings, true, error);
}

Ref<SQLiteResultSet> SQLiteDatabase::run(const std::string& sql, const std::vector<Value>& bindings, bool collect,
                                         Error* error) {
    if (!handle_) {
        fail(error, SQLITE_MISUSE, "the database is closed");
        return nullptr;
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    // Blank text or a lone comment prepares without an error but gives no statement; that case is
    // reported as SQLITE_MISUSE with its own message.
    if (rc != SQLITE_OK || !statement) {
        fail(error, rc == SQLITE_OK ? SQLITE_MISUSE : rc, rc == SQLITE_OK ? "empty statement" : sqlite3_errmsg(handle_));
        sqlite3_finalize(statement);
        return nullptr;
    }
    int expected = sqlite3_bind_parameter_count(statement);
    // SQLite would treat a parameter left unbound as null without complaint, so a wrong number of
    // values is refused before anything runs.
    if (expected != static_cast<int>(bindings.size())) {
        fail(error, SQLITE_RANGE,
             "the statement takes " + std::to_string(expected) + " values, " + std::to_string(bindings.size()) + " given");
        sqlite3_finalize(statement);
        return nullptr;
    }
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        std::string problem;
        // SQLite numbers parameters from 1, so bindings[0] goes to parameter 1.
        if (!bind(statement, static_cast<int>(i + 1), bindings[i], problem)) {
            fail(error, SQLITE_MISMATCH, problem);
            sqlite3_finalize(statement);
            return nullptr;
        }
    }
    std::vector<std::string> columns;
    int count = sqlite3_column_count(statement);
    // The names are copied now because SQLite's pointers to them end with the statement.
    for (int i = 0; i < count; ++i) columns.emplace_back(sqlite3_column_name(statement, i));
    std::vector<std::vector<Value>> rows;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Rows that are not wanted are still stepped over, so that the statement runs to its end
        // and its errors show up.
        if (!collect) continue;
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) row.push_back(column(statement, i));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        // The message is taken before finalize, while it still describes the failed step.
        fail(error, rc, sqlite3_errmsg(handle_));
        sqlite3_finalize(statement);
        return nullptr;
    }
    sqlite3_finalize(statement);
    return make<SQLiteResultSet>(std::move(columns), std::move(rows));
}

std::int64_t SQLiteDatabase::lastInsertRowId() const { return handle_ ? sqlite3_last_insert_rowid(handle_) : 0; }

// SQLite counts rows for inserts, updates and deletes; a SELECT leaves the previous count in
// place.
int SQLiteDatabase::changes() const { return handle_ ? sqlite3_changes(handle_) : 0; }

}  // namespace os::kit
