/*
 * Writes settings to disk as bundles and records tracked events in the order they arrive. The
 * recording back-ends turn each event into one line through entry and add it to a Journal. Several
 * back-ends can share one Journal, so its lines also show the order between them. They hold it by
 * reference, so the Journal must outlive them.
 */
#pragma once
// Helpers shared by the tracking and configuration tests: a bundle of settings in the sandbox,
// vehicles and listings, and back-ends that record what they are handed.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/tracking/ZCTrackingBackend.h"
#include "app/tracking/ZCZvwTrackingService.h"
#include "os/storage/Bundle.h"
#include "os/storage/PropertyList.h"
#include "os/testing/TestEnvironment.h"

namespace shelltest {

// A bundle folder holding Info.plist with `settings` and further property lists by name.
inline os::Ref<os::Bundle> makeBundle(const os::Dictionary& settings,
                                      const std::vector<std::pair<std::string, os::Value>>& lists = {},
                                      const std::string& folderName = "TestBundle") {
    namespace fs = std::filesystem;
    // Calls with the same folderName share a folder: Info.plist is replaced, but lists from an
    // earlier call stay. Two bundles needed at once must have two names.
    fs::path folder = fs::path(os::testing::TestEnvironment::sandboxFolder()) / folderName;
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the bundle is opened. The result of write is dereferenced, so the settings must be
    // something a property list can hold.
    std::ofstream(folder / "Info.plist") << *os::PropertyList::write(os::Value(settings));
    for (const auto& [name, value] : lists) std::ofstream(folder / (name + ".plist")) << *os::PropertyList::write(value);
    return os::Bundle::bundleWithPath(folder.string());
}

struct Vehicle : ZCTrackedVehicle {
    Text make_, model_, year_, submodelName_, submodelId_, modelLinkCode_;
    int state_ = 0;
    Text make() const override { return make_; }
    Text model() const override { return model_; }
    Text year() const override { return year_; }
    Text submodelName() const override { return submodelName_; }
    Text submodelId() const override { return submodelId_; }
    int publicationState() const override { return state_; }
    Text modelLinkCode() const override { return modelLinkCode_; }
};

struct Listing : ZCTrackedInventory {
    Text make_, model_, year_, submodel_, submodelId_, modelLinkCode_, inventoryId_, dealerId_;
    bool new_ = false;
    Text make() const override { return make_; }
    Text model() const override { return model_; }
    Text year() const override { return year_; }
    Text submodel() const override { return submodel_; }
    Text submodelId() const override { return submodelId_; }
    bool isNew() const override { return new_; }
    Text modelLinkCode() const override { return modelLinkCode_; }
    Text inventoryId() const override { return inventoryId_; }
    Text dealerId() const override { return dealerId_; }
};

// Writes "<name>:<page name>:<type>" (and ":tid=<tid>" when set) into a shared log.
class Journal {
public:
    void add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    // Returns a copy made under the lock, so a caller can walk the lines while back-ends go on
    // adding.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    // Mutable so that the const lines() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// For the name "pixel", page "Home" and type "page_enter" this gives "pixel:Home:page_enter"; the
// tid part appears only for an event that has one.
inline std::string entry(const std::string& name, const ZCTrackingEvent& e) {
    std::string line = name + ":" + e.pageName().text() + ":" + e.eventType().text();
    if (e.tid()) line += ":tid=" + e.tid()->toString();
    return line;
}

struct RecordingBackend : ZCTrackingBackend {
    RecordingBackend(std::string n, Journal& j) : name(std::move(n)), journal(j) {}
    void trackEvent(const os::Ref<ZCTrackingEvent>& e) override { journal.add(entry(name, *e)); }
    std::string name;
    Journal& journal;
};

struct RecordingPixel : ZCZvwTrackingService {
    explicit RecordingPixel(Journal& j) : journal(j) {}
    void trackEvent(const os::Ref<ZCTrackingEvent>& e) override {
        journal.add(entry("pixel", *e));
        // The journal does its own locking, so this mutex covers just events. Code that reads
        // events while other threads still track must hold it too.
        std::lock_guard lock(mutex);
        events.push_back(e);
    }
    Journal& journal;
    std::mutex mutex;
    std::vector<os::Ref<ZCTrackingEvent>> events;
};

}  // namespace shelltest
