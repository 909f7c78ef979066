#pragma once
// The header of a filter section: the group's title and a summary of its choice. A header from
// one of the two nibs ("ZVFilterHeaderView" collapsed, "ZVExpandedFilterHeaderView" expanded)
// tells its delegate of a tap anywhere on it; one made in code does not.
#include <memory>

#include "app/listings/filter/ZVInventoryFilterHeaderDelegate.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

namespace os {
class GestureRecognizer;
}

class ZVFilterHeaderView : public os::TableViewHeaderFooterView {
public:
    static constexpr const char* kCollapsedNib = "ZVFilterHeaderView";
    static constexpr const char* kExpandedNib = "ZVExpandedFilterHeaderView";
    static constexpr double kHeight = 48;
    // Both nibs; made again after the nib registry was cleared.
    static void registerNibs();

    ZVFilterHeaderView() = default;
    explicit ZVFilterHeaderView(std::string reuseIdentifier) : os::TableViewHeaderFooterView(std::move(reuseIdentifier)) {}

    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    void setTitleLabel(const os::Ref<os::Label>& v) { titleLabel_ = v; }
    os::Ref<os::Label> detailLabel() const { return detailLabel_.lock(); }
    void setDetailLabel(const os::Ref<os::Label>& v) { detailLabel_ = v; }
    long section() const { return section_; }
    void setSection(long s) { section_ = s; }
    std::shared_ptr<ZVInventoryFilterHeaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVInventoryFilterHeaderDelegate>& d) { delegate_ = d; }
    // A plain view behind the header's content.
    os::Ref<os::View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(os::Ref<os::View> view);

    void awakeFromNib() override;
    void changeExpansion(const os::Ref<os::GestureRecognizer>& sender);
    void layoutSubviews() override;
    std::string className() const override { return "ZVFilterHeaderView"; }

private:
    std::weak_ptr<os::Label> titleLabel_;
    std::weak_ptr<os::Label> detailLabel_;
    long section_ = 0;
    std::weak_ptr<ZVInventoryFilterHeaderDelegate> delegate_;
    os::Ref<os::View> backgroundView_;
};
