/*
 * Checks the SQLite layer at its two levels: a single database, with bound values, result rows and
 * errors, and the queue that shares one database between threads. The first two tests use
 * in-memory databases; the queue test works on a file in the sandbox. Callers reach the queue's
 * database only inside a block, and the value returned from an `inTransaction` block decides
 * between commit and rollback.
 */
#include "kits/marketing/SQLiteQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "os/storage/Sandbox.h"

namespace {

using namespace os::kit;

TEST(SQLiteDatabase, BindsEveryKindOfValueAndReadsItBack) {
    auto db = SQLiteDatabase::open(":memory:");
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("CREATE TABLE t (a, b, c, d, e, f)"));
    os::Data blob{0, 1, 255};
    // SQLite has no boolean type, so `true` reads back as 1. The quotes in the text come through
    // unchanged because values are bound, not pasted into the SQL.
    ASSERT_TRUE(db->execute("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)",
                            {nullptr, true, 42, 2.5, "héllo ' \"quoted\"", blob}));
    EXPECT_EQ(db->lastInsertRowId(), 1);
    // A date is bound as its seconds, so it reads back as the plain number 1000.5. The columns not
    // named stay null.
    ASSERT_TRUE(db->execute("INSERT INTO t (a) VALUES (?)", {os::Date{1000.5}}));

    auto rs = db->query("SELECT * FROM t ORDER BY rowid");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->columnNames(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_TRUE(rs->value(0).isNull());  // before the first row
    ASSERT_TRUE(rs->next());
    EXPECT_TRUE(rs->value("a").isNull());
    EXPECT_EQ(rs->value("b"), os::Value(1));
    EXPECT_EQ(rs->value("c"), os::Value(42));
    EXPECT_EQ(rs->value("d"), os::Value(2.5));
    EXPECT_EQ(rs->value("e").stringValue(), "héllo ' \"quoted\"");
    EXPECT_EQ(*rs->value("f").data(), blob);
    EXPECT_TRUE(rs->value("missing").isNull());
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->value("a"), os::Value(1000.5));
    EXPECT_FALSE(rs->next());
    // Calling `next` again past the end stays false and doesn't start over, and there is no
    // current row to read.
    EXPECT_FALSE(rs->next());
    EXPECT_TRUE(rs->rowDictionary().empty());
}

TEST(SQLiteDatabase, FailuresComeBackAsErrors) {
    auto db = SQLiteDatabase::open(":memory:");
    ASSERT_TRUE(db->execute("CREATE TABLE t (a UNIQUE)"));
    struct Case {
        const char* sql;
        std::vector<os::Value> bindings;
    } cases[] = {
        {"SELEC nonsense", {}},
        {"INSERT INTO t VALUES (?)", {}},                             // a value short
        {"INSERT INTO t VALUES (?)", {1, 2}},                         // a value too many
        {"INSERT INTO t VALUES (?)", {os::Array{1}}},                 // not bindable
        {"", {}},                                                     // no statement
    };
    for (const auto& c : cases) {
        // Fresh on each pass, so an error left by an earlier case can't satisfy the checks.
        os::Error error;
        EXPECT_FALSE(db->execute(c.sql, c.bindings, &error)) << c.sql;
        EXPECT_EQ(error.domain, kSQLiteErrorDomain) << c.sql;
        EXPECT_FALSE(error.localizedDescription().empty());
    }
    // Succeeds under the UNIQUE column only because the refused inserts above left no row holding
    // 1.
    ASSERT_TRUE(db->execute("INSERT INTO t VALUES (1)"));
    os::Error error;
    EXPECT_FALSE(db->execute("INSERT INTO t VALUES (1)", {}, &error));  // constraint
    EXPECT_NE(error.code, 0);
    db->close();
    EXPECT_FALSE(db->query("SELECT 1"));

    // Opening doesn't create missing parent folders, so it fails and returns nothing.
    EXPECT_FALSE(SQLiteDatabase::open(os::Sandbox::root() + "/no/such/folder/db.sqlite", &error));
}

TEST(SQLiteQueue, SerialisesCallersAndRollsBackRefusedTransactions) {
    auto queue = SQLiteQueue::open(os::Sandbox::libraryPath() + "/queue.sqlite");
    ASSERT_TRUE(queue);
    queue->inDatabase([](SQLiteDatabase& db) {
        // Skips waiting for the disk after each commit, which matters with 200 small transactions.
        ASSERT_TRUE(db.execute("PRAGMA synchronous=OFF"));
        ASSERT_TRUE(db.execute("CREATE TABLE n (v INTEGER)"));
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // `t * 100 + i` gives each thread its own range: 0 to 49, 100 to 149 and so on.
            for (int i = 0; i < 50; ++i)
                queue->inTransaction([&](SQLiteDatabase& db) { return db.execute("INSERT INTO n VALUES (?)", {t * 100 + i}); });
        });
    for (auto& t : threads) t.join();
    // The insert itself works, but returning false undoes it and is passed back to the caller.
    EXPECT_FALSE(queue->inTransaction([](SQLiteDatabase& db) {
        db.execute("INSERT INTO n VALUES (-1)");
        return false;
    }));
    long long count = 0;
    queue->inDatabase([&](SQLiteDatabase& db) {
        // Nested use from the queue's own block runs in place.
        queue->inDatabase([&](SQLiteDatabase& inner) {
            auto rs = inner.query("SELECT COUNT(*) AS c FROM n");
            rs->next();
            count = rs->value("c").integerValue();
        });
        (void)db;
    });
    // 4 threads times 50 rows. A total of 201 would mean that the -1 row survived its rollback.
    EXPECT_EQ(count, 200);
}

}  // namespace
