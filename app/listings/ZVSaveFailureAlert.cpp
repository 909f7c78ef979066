#include "app/listings/ZVSaveFailureAlert.h"

#include <memory>
#include <string>

#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/AlertView.h"

namespace zvlistings {

void observeSaveFailures(os::NotificationCenter& center) {
    // The alert on show, held by the observers: a second undo while it shows adds nothing.
    auto shown = std::make_shared<os::Weak<os::AlertView>>();
    auto observer = [shown](bool saving) {
        return [shown, saving](const os::Notification& note) {
            const os::Value* undone = note.userInfo.find(ZVInventoryRepository::kUndoneKey);
            if (!undone || !undone->boolean().value_or(false)) return;
            const os::Value* unasked = note.userInfo.find(ZVInventoryRepository::kUnaskedKey);
            if (unasked && unasked->boolean().value_or(false)) return;
            os::DispatchQueue::main()->async([shown, saving] {
                if (auto current = shown->lock(); current && current->isVisible()) return;
                // A refused save is announced as an unsave notice, a refused unsave as a save notice.
                auto alert = os::make<os::AlertView>(std::string(saving ? kNotRemovedTitle : kNotSavedTitle),
                                                     std::string(saving ? kNotRemovedMessage : kNotSavedMessage),
                                                     std::shared_ptr<os::AlertViewDelegate>(), std::string("OK"));
                *shown = alert;
                alert->show();
            });
        };
    };
    center.addObserver(&center, observer(true), ZVInventoryRepository::kInventorySavedNotification);
    center.addObserver(&center, observer(false), ZVInventoryRepository::kInventoryUnSavedNotification);
}

}  // namespace zvlistings
