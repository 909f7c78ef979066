#pragma once
// Objects that the keyed archiver can write and read back, and the registry of their classes.
//
//   class ZVLoan : public os::Object, public os::Archivable {
//       void encodeWithCoder(os::KeyedArchiver& coder) const override;
//       bool initWithCoder(const os::KeyedUnarchiver& coder) override;
//   };
//   os::registerArchivableClass<ZVLoan>("ZVLoan");   // once, at start-up
//
// Decoding makes the object with its plain (default) constructor, then calls initWithCoder.
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "os/base/Object.h"

namespace os {

class KeyedArchiver;
class KeyedUnarchiver;

class Archivable {
public:
    virtual ~Archivable() = default;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    // Reads the fields back; false makes the decoded object nil.
    virtual bool initWithCoder(const KeyedUnarchiver& coder) = 0;
};

namespace archive_detail {
struct Made {
    Ref<Object> object;
    Archivable* archivable = nullptr;
};
using Factory = std::function<Made()>;
void registerClass(const std::string& name, std::type_index type, Factory factory);
}  // namespace archive_detail

// Registers T under `name` (registering a name again replaces it). T derives from os::Object and
// os::Archivable and has a default constructor.
template <class T> void registerArchivableClass(const std::string& name) {
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<Archivable, T>,
                  "archivable classes derive from os::Object and os::Archivable");
    archive_detail::registerClass(name, std::type_index(typeid(T)), [] {
        auto object = make<T>();
        Archivable* archivable = object.get();
        return archive_detail::Made{object, archivable};
    });
}

// The name `object`'s class is registered under, or nullopt.
std::optional<std::string> archivableClassName(const Object& object);
bool isArchivableClassRegistered(const std::string& name);

}  // namespace os
