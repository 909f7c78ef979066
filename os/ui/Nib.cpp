/*
 * Keeps a process-wide table of named builders behind one mutex and runs a builder on request to
 * make a nib's objects. A Nib holds only its name, so the builder is looked up again at each
 * instantiation and the latest registration counts.
 */
#include "os/ui/Nib.h"

#include <map>
#include <mutex>

#include "os/ui/View.h"

namespace os {

namespace {

struct NibRegistry {
    std::mutex mutex;
    std::map<std::string, Nib::Builder> builders;
};

NibRegistry& nibs() {
    // Never deleted, so the table stays usable during static destruction.
    static NibRegistry* r = new NibRegistry;
    return *r;
}

}  // namespace

Nib::Nib(std::string name) : name_(std::move(name)) {}

void Nib::registerNib(const std::string& name, Builder builder) {
    std::lock_guard lock(nibs().mutex);
    nibs().builders[name] = std::move(builder);
}

bool Nib::hasNib(const std::string& name) {
    std::lock_guard lock(nibs().mutex);
    return nibs().builders.contains(name);
}

void Nib::removeAllNibs() {
    std::lock_guard lock(nibs().mutex);
    nibs().builders.clear();
}

Ref<Nib> Nib::nibWithName(const std::string& name) {
    if (!hasNib(name)) return nullptr;
    return make<Nib>(name);
}

std::vector<Ref<Object>> Nib::instantiateWithOwner(const Ref<Object>& owner) const {
    // Copied out so that it runs unlocked: a builder that instantiates another nib would otherwise
    // lock the same mutex twice.
    Builder builder;
    {
        std::lock_guard lock(nibs().mutex);
        auto it = nibs().builders.find(name_);
        if (it == nibs().builders.end()) return {};
        builder = it->second;
    }
    auto objects = builder(owner);
    std::vector<Ref<View>> views;
    for (auto& o : objects)
        if (auto v = std::dynamic_pointer_cast<View>(o)) {
            v->setFromNib(true);
            views.push_back(v);
            for (auto& d : v->allSubviews()) {
                d->setFromNib(true);
                views.push_back(d);
            }
        }
    for (auto& v : views) v->awakeFromNib();
    return objects;
}

}  // namespace os
