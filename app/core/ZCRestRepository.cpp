/*
 * Watches the builder's base URL for as long as the object lives and passes each change to a
 * virtual method. Without a builder nothing is added or removed.
 */
#include "app/core/ZCRestRepository.h"

ZCRestRepository::ZCRestRepository(os::Ref<ZCObjectManagerBuilder> objectManagerBuilder)
    : objectManagerBuilder_(std::move(objectManagerBuilder)) {
    if (!objectManagerBuilder_) return;
    objectManagerBuilder_->addObserver(this, kBaseUrlKeyPath, [this](const std::string& keyPath, os::Object& object) {
        observeValueForKeyPathOfObjectChangeContext(keyPath, object, os::Dictionary{}, nullptr);
    });
}

ZCRestRepository::~ZCRestRepository() {
    // The observer captures a plain `this`, so it must be gone before the object is.
    if (objectManagerBuilder_) objectManagerBuilder_->removeObserver(this, kBaseUrlKeyPath);
}

void ZCRestRepository::observeValueForKeyPathOfObjectChangeContext(const std::string&, os::Object&,
                                                                   const os::Dictionary&, void*) {}

void ZCRestRepository::retry(unsigned long) {}

void ZCRestRepository::configure() {}
