#pragma once
// One database behind a serial queue: every use of it runs there, one after the other, so callers
// on any thread share it safely.
#include <functional>
#include <string>

#include "kits/marketing/SQLiteDatabase.h"

namespace os {
class DispatchQueue;
}

namespace os::kit {

class SQLiteQueue : public Object {
public:
    // nullptr (with the error) when the database cannot be opened.
    static Ref<SQLiteQueue> open(const std::string& path, Error* error = nullptr);
    SQLiteQueue(Ref<SQLiteDatabase> database, const std::string& label);
    ~SQLiteQueue() override;

    using Block = std::function<void(SQLiteDatabase& database)>;
    void inDatabase(const Block& block);  // waits for the block; called on the queue it runs inline
    void async(Block block);
    // Runs the block in a transaction: committed when it returns true, rolled back otherwise.
    bool inTransaction(const std::function<bool(SQLiteDatabase& database)>& block);

    void close();

private:
    Ref<SQLiteDatabase> database_;
    Ref<DispatchQueue> queue_;
};

}  // namespace os::kit
