/*
 * Funnels work on one database connection through a serial queue, so two blocks given to the same
 * object do not overlap.
 */
#include "kits/marketing/SQLiteQueue.h"

#include "os/runtime/DispatchQueue.h"

namespace os::kit {

Ref<SQLiteQueue> SQLiteQueue::open(const std::string& path, Error* error) {
    auto database = SQLiteDatabase::open(path, error);
    if (!database) return nullptr;
    return make<SQLiteQueue>(std::move(database), "kit.sqlite");
}

SQLiteQueue::SQLiteQueue(Ref<SQLiteDatabase> database, const std::string& label)
    : database_(std::move(database)), queue_(DispatchQueue::serial(label)) {}

SQLiteQueue::~SQLiteQueue() = default;

void SQLiteQueue::inDatabase(const Block& block) {
    // Waiting on the serial queue from one of its own blocks would never end, so a nested call
    // runs its block directly.
    if (queue_->isCurrent()) {
        block(*database_);
        return;
    }
    queue_->sync([&] { block(*database_); });
}

void SQLiteQueue::async(Block block) {
    // The task keeps its own reference to the database, so it can run after this object is gone.
    queue_->async([database = database_, block = std::move(block)] { block(*database); });
}

bool SQLiteQueue::inTransaction(const std::function<bool(SQLiteDatabase& database)>& block) {
    bool committed = false;
    inDatabase([&](SQLiteDatabase& db) {
        // SQLite refuses BEGIN inside an open transaction, so a nested call returns false without
        // running its block.
        if (!db.beginTransaction()) return;
        bool keep = false;
        try {
            keep = block(db);
        } catch (...) {
            db.rollback();
            throw;
        }
        committed = keep ? db.commit() : (db.rollback(), false);
    });
    return committed;
}

void SQLiteQueue::close() {
    inDatabase([](SQLiteDatabase& db) { db.close(); });
}

}  // namespace os::kit
