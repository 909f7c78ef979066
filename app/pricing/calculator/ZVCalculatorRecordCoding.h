#pragma once
// The keyed coding the calculator records share: a table of their number fields by key, coded
// in the table's order, and the record as the root of its own archive.

#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "os/base/Value.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"

template <class Record> struct ZVRecordField {
    const char* key;
    double Record::*member;
};

template <class Record>
void zvEncodeRecordFields(const Record& record, std::span<const ZVRecordField<Record>> fields,
                          os::KeyedArchiver& coder) {
    for (const auto& field : fields) coder.encodeDoubleForKey(record.*field.member, field.key);
}

template <class Record>
void zvDecodeRecordFields(Record& record, std::span<const ZVRecordField<Record>> fields,
                          const os::KeyedUnarchiver& coder) {
    for (const auto& field : fields) record.*field.member = coder.decodeDoubleForKey(field.key);
}

template <class Record> void zvRegisterRecordClass(const char* name) {
    static std::once_flag once;
    std::call_once(once, [name] { os::registerArchivableClass<Record>(name); });
}

template <class Record> std::optional<os::Data> zvArchivedRecordData(const Record& record) {
    Record::registerArchiveClass();
    return os::KeyedArchiver::archivedDataWithRootObject(
        os::Value(std::const_pointer_cast<os::Object>(record.shared_from_this())));
}

// nullptr for a damaged archive or one whose root is not a `className`.
template <class Record> os::Ref<Record> zvUnarchiveRecord(const os::Data& data, const char* className) {
    Record::registerArchiveClass();
    auto root = os::KeyedUnarchiver::unarchiveObjectWithData(data, {className});
    return root ? root->template objectAs<Record>() : nullptr;
}
