#pragma once
// One row of a menu table: a name, a subtitle, a custom cell nib, a screen to open (nib and
// class, or storyboard scene) or an action to run on a target. The target and the parent section
// are not owned.
#include <functional>
#include <string>

#include "app/widgets/tables/ZCTableSection.h"
#include "os/ui/ViewController.h"

class ZCTableEntry : public os::Object {
public:
    // Makes the screen with a nib name (the class's initialiser with nib and main bundle).
    using Clazz = std::function<os::Ref<os::ViewController>(const std::string& nibName)>;
    using Action = std::function<void(os::Object& target, ZCTableEntry& entry)>;

    static os::Ref<ZCTableEntry> entryWithNameAndParent(std::string name, const os::Ref<ZCTableSection>& parent);
    static os::Ref<ZCTableEntry> entryWithNameNibNameClazzAndParent(std::string name, std::string nibName, Clazz clazz,
                                                                    const os::Ref<ZCTableSection>& parent);
    static os::Ref<ZCTableEntry> entryWithNameCellNibNameAndParent(std::string name, std::string cellNibName,
                                                                   const os::Ref<ZCTableSection>& parent);
    static os::Ref<ZCTableEntry> entryWithNameCellNibNameNibNameClazzAndParent(std::string name, std::string cellNibName,
                                                                               std::string nibName, Clazz clazz,
                                                                               const os::Ref<ZCTableSection>& parent);
    static os::Ref<ZCTableEntry> entryWithNameCellNibNameStoryboardStoryboardIDClazzAndParent(
        std::string name, std::string cellNibName, std::string storyboard, std::string storyboardID, Clazz clazz,
        const os::Ref<ZCTableSection>& parent);
    static os::Ref<ZCTableEntry> entryWithNameTargetActionAndParent(std::string name, const os::Ref<os::Object>& target,
                                                                    Action action, const os::Ref<ZCTableSection>& parent);
    static os::Ref<ZCTableEntry> entryWithNameCellNibNameTargetActionAndParent(std::string name, std::string cellNibName,
                                                                               const os::Ref<os::Object>& target, Action action,
                                                                               const os::Ref<ZCTableSection>& parent);

    explicit ZCTableEntry(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string s) { subtitle_ = std::move(s); }
    const std::string& icon() const { return icon_; }
    void setIcon(std::string s) { icon_ = std::move(s); }
    const std::string& cellnibName() const { return cellnibName_; }
    const std::string& nibName() const { return nibName_; }
    const std::string& storyboardName() const { return storyboardName_; }
    const std::string& storyboardID() const { return storyboardID_; }
    bool presentModal() const { return presentModal_; }
    void setPresentModal(bool on) { presentModal_ = on; }
    bool isSelected() const { return selected_; }
    void setSelected(bool on) { selected_ = on; }
    os::Ref<os::Object> target() const { return target_.lock(); }
    os::Ref<ZCTableSection> parent() const { return parent_.lock(); }
    // Moves the entry out of its old section's list into the new one's.
    void setParent(const os::Ref<ZCTableSection>& parent);

    bool isSelectable() const { return !nibName_.empty() || target_.lock() || !storyboardName_.empty(); }
    bool shouldBePresented() const { return !nibName_.empty() || !storyboardName_.empty(); }
    // A new screen for the entry; nullptr when it opens none.
    os::Ref<os::ViewController> controller() const;
    // The "_iPad"/"_iPhone" variant of the cell nib when such a nib exists, else the name; "" without one.
    std::string platformCellNibName() const;
    void run();

private:
    static std::string platformVariant(const std::string& name);

    std::string name_, subtitle_, icon_, cellnibName_, nibName_, storyboardName_, storyboardID_;
    Clazz clazz_;
    os::Weak<os::Object> target_;
    Action action_;
    bool presentModal_ = false;
    bool selected_ = false;
    os::Weak<ZCTableSection> parent_;
};
