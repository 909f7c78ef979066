/*
 * Builds menu rows, files each under a section and later turns a row into a screen or an action
 * call. The factories fill in the fields first and attach the entry last through setParent, which
 * keeps the section's list and the entry's link back to it in step. The section holds a strong
 * reference to the entry, while the entry holds weak ones to its section and target, so the two do
 * not keep each other alive in a cycle.
 */
#include "app/widgets/tables/ZCTableEntry.h"

#include "app/core/ZCNibUtil.h"
#include "os/base/Log.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"

namespace {

// With a null parent the entry joins no list, so the returned reference is then all that keeps it
// alive.
os::Ref<ZCTableEntry> place(const os::Ref<ZCTableEntry>& entry, const os::Ref<ZCTableSection>& parent) {
    entry->setParent(parent);
    return entry;
}

}  // namespace

os::Ref<ZCTableEntry> ZCTableEntry::entryWithNameAndParent(std::string name, const os::Ref<ZCTableSection>& parent) {
    return place(os::make<ZCTableEntry>(std::move(name)), parent);
}

os::Ref<ZCTableEntry> ZCTableEntry::entryWithNameNibNameClazzAndParent(std::string name, std::string nibName, Clazz clazz,
                                                                       const os::Ref<ZCTableSection>& parent) {
    auto e = os::make<ZCTableEntry>(std::move(name));
    e->nibName_ = std::move(nibName);
    e->clazz_ = std::move(clazz);
    return place(e, parent);
}

os::Ref<ZCTableEntry> ZCTableEntry::entryWithNameCellNibNameAndParent(std::string name, std::string cellNibName,
                                                                      const os::Ref<ZCTableSection>& parent) {
    auto e = os::make<ZCTableEntry>(std::move(name));
    e->cellnibName_ = std::move(cellNibName);
    return place(e, parent);
}

os::Ref<ZCTableEntry> ZCTableEntry::entryWithNameCellNibNameNibNameClazzAndParent(std::string name, std::string cellNibName,
                                                                                  std::string nibName, Clazz clazz,
                                                                                  const os::Ref<ZCTableSection>& parent) {
    auto e = os::make<ZCTableEntry>(std::move(name));
    e->cellnibName_ = std::move(cellNibName);
    e->nibName_ = std::move(nibName);
    e->clazz_ = std::move(clazz);
    return place(e, parent);
}

os::Ref<ZCTableEntry> ZCTableEntry::entryWithNameCellNibNameStoryboardStoryboardIDClazzAndParent(
    std::string name, std::string cellNibName, std::string storyboard, std::string storyboardID, Clazz clazz,
    const os::Ref<ZCTableSection>& parent) {
    auto e = os::make<ZCTableEntry>(std::move(name));
    e->cellnibName_ = std::move(cellNibName);
    e->storyboardName_ = std::move(storyboard);
    e->storyboardID_ = std::move(storyboardID);
    e->clazz_ = std::move(clazz);
    return place(e, parent);
}

os::Ref<ZCTableEntry> ZCTableEntry::entryWithNameTargetActionAndParent(std::string name, const os::Ref<os::Object>& target,
                                                                       Action action, const os::Ref<ZCTableSection>& parent) {
    // The empty cell nib name makes platformCellNibName() return an empty string for this entry.
    return entryWithNameCellNibNameTargetActionAndParent(std::move(name), {}, target, std::move(action), parent);
}

os::Ref<ZCTableEntry> ZCTableEntry::entryWithNameCellNibNameTargetActionAndParent(std::string name, std::string cellNibName,
                                                                                  const os::Ref<os::Object>& target,
                                                                                  Action action,
                                                                                  const os::Ref<ZCTableSection>& parent) {
    auto e = os::make<ZCTableEntry>(std::move(name));
    e->cellnibName_ = std::move(cellNibName);
    e->target_ = target;
    e->action_ = std::move(action);
    return place(e, parent);
}

void ZCTableEntry::setParent(const os::Ref<ZCTableSection>& parent) {
    auto old = parent_.lock();
    // Setting the same parent again changes nothing. Two nulls also match, so a fresh entry given
    // a null parent stops here.
    if (old == parent) return;
    // This strong reference keeps the entry alive while it moves: removeEntry drops the old
    // section's reference, which may be the last one.
    auto self = this->self<ZCTableEntry>();
    if (old) old->removeEntry(self);
    parent_ = parent;
    if (parent) parent->addEntry(self);
}

std::string ZCTableEntry::platformVariant(const std::string& name) {
    auto variant = ZCNibUtil::platformNibName(name);
    return os::Nib::hasNib(variant) ? variant : name;
}

os::Ref<os::ViewController> ZCTableEntry::controller() const {
    // A storyboard name wins over a nib name. On this path clazz_ is not called, even when the
    // storyboard factory stored one.
    if (!storyboardName_.empty()) {
        auto storyboard = os::Storyboard::named(storyboardName_);
        return storyboard ? storyboard->instantiateViewControllerWithIdentifier(storyboardID_) : nullptr;
    }
    // Both a nib name and a maker function are needed; without the second test an empty clazz_
    // would throw when called.
    if (nibName_.empty() || !clazz_) return nullptr;
    return clazz_(platformVariant(nibName_));
}

std::string ZCTableEntry::platformCellNibName() const { return cellnibName_.empty() ? std::string() : platformVariant(cellnibName_); }

void ZCTableEntry::run() {
    // The locked reference keeps the target alive until the action has returned.
    auto target = target_.lock();
    if (!target) {
        os::log(os::LogLevel::Error, "*** Fatal, ZCTableEntry.target is nil.");
        return;
    }
    // A missing action is skipped without a log line, unlike a missing target.
    if (action_) action_(*target, *this);
}
