#include "app/shell/UIResponderTracking.h"

#include <algorithm>
#include <vector>

void respondToTrackingEvent(const os::Ref<os::Responder>& responder, const os::Ref<ZCTrackingEvent>& event) {
    // Iterative walk; a chain that loops back on itself stops at the first repeat.
    std::vector<const os::Responder*> seen;
    for (os::Ref<os::Responder> r = responder; r; r = r->nextResponder()) {
        if (std::find(seen.begin(), seen.end(), r.get()) != seen.end()) break;
        seen.push_back(r.get());
        if (auto* taking = dynamic_cast<ZCTrackingResponder*>(r.get())) taking->updateTrackingEvent(event);
    }
}
