#pragma once
// Base of the repositories that the component factory builds: it holds the object-manager
// builder and watches "networkConfiguration.baseUrl", so that a subclass hears of an environment
// switch before its next request.

#include <string>

#include "app/core/ZCObjectManagerBuilder.h"

class ZCRestRepository : public os::Object {
public:
    static constexpr const char* kBaseUrlKeyPath = "networkConfiguration.baseUrl";

    explicit ZCRestRepository(os::Ref<ZCObjectManagerBuilder> objectManagerBuilder);
    ~ZCRestRepository() override;

    const os::Ref<ZCObjectManagerBuilder>& objectManagerBuilder() const { return objectManagerBuilder_; }
    virtual bool caching() const { return false; }

    // Called when the selected base URL changes; does nothing here.
    virtual void observeValueForKeyPathOfObjectChangeContext(const std::string& keyPath, os::Object& object,
                                                             const os::Dictionary& change, void* context);
    virtual void retry(unsigned long attempt);
    virtual void configure();

    std::string className() const override { return "ZCRestRepository"; }

private:
    const os::Ref<ZCObjectManagerBuilder> objectManagerBuilder_;
};
