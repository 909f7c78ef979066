#include "app/dealers/tablet/ZVDealerListTableController.h"

#include "app/core/ZCUtil.h"
#include "app/dealers/ZVDealerText.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/TableView.h"

namespace {

// The plain dealer card: name, address, phone and rating line.
class ZVFindDealerCardCell : public os::TableViewCell {
public:
    using os::TableViewCell::TableViewCell;
    void build(double width) {
        setFrame(os::Rect(0, 0, width, ZVDealerListTableController::kCardHeight));
        setSelectionStyle(os::TableViewCellSelectionStyle::Gray);
        auto content = contentView();
        auto label = [&](const os::Rect& r, const os::Font& f, std::uint32_t color) {
            auto l = os::make<os::Label>(r);
            l->setFont(f);
            l->setTextColor(os::Color::fromHex(color));
            l->setLineBreakMode(os::LineBreakMode::TruncateTail);
            l->setAutoresizingMask(os::AutoresizingFlexibleWidth);
            content->addSubview(l);
            return l;
        };
        name_ = label(os::Rect(16, 10, width - 32, 22), os::Font::boldSystemFont(16), 0x222222);
        address_ = label(os::Rect(16, 34, width - 32, 18), os::Font::systemFont(13), 0x555555);
        phone_ = label(os::Rect(16, 54, width - 32, 18), os::Font::systemFont(13), 0x2A6EBB);
        rating_ = label(os::Rect(16, 74, width - 32, 16), os::Font::systemFont(12), 0x777777);
    }
    void fill(const ZVDealer& dealer) {
        name_->setText(dealer.name().value_or("Dealer"));
        std::string address = dealer.street().value_or("");
        if (dealer.cityStateZipcode()) address += (address.empty() ? "" : ", ") + *dealer.cityStateZipcode();
        address_->setText(address);
        phone_->setText(dealer.phoneNumber().value_or(""));
        rating_->setText(zvdealers::starLine(dealer.salesRating()) + " " + zvdealers::bracketedCount(dealer.salesReviewsCount()));
        setAccessibilityLabel(dealer.name().value_or("Dealer"));
    }
    std::string className() const override { return "ZVFindDealerCard"; }

private:
    os::Ref<os::Label> name_, address_, phone_, rating_;
};

}  // namespace

void ZVDealerListTableController::registerNib() {
    if (os::Nib::hasNib(kNibName)) return;
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto cell = os::make<ZVFindDealerCardCell>(os::TableViewCellStyle::Default, std::string(kCellIdentifier));
        cell->build(728);
        return {cell};
    });
}

void ZVDealerListTableController::setDealerList(const os::Ref<ZVDealerList>& list) {
    if (list != dealerList_) cellSizes_.clear();
    dealerList_ = list;
}

long ZVDealerListTableController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    long n = dealerList_ ? static_cast<long>(dealerList_->dealers().size()) : 0;
    if (n > 0) return n;
    return ZCUtil::isiPad() ? 0 : 1;
}

os::Ref<os::TableViewCell> ZVDealerListTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                   const os::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ZVFindDealerCardCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = os::make<ZVFindDealerCardCell>(os::TableViewCellStyle::Default, std::string(kCellIdentifier));
        cell->build(table.bounds().size.width);
    }
    auto dealer = dealerList_ ? dealerList_->dealerAtIndex(path.row) : nullptr;
    if (dealer) cell->fill(*dealer);
    return cell;
}

std::optional<double> ZVDealerListTableController::tableViewHeightForRowAtIndexPath(os::TableView&,
                                                                                 const os::IndexPath& path) {
    auto it = cellSizes_.find(path.row);
    if (it != cellSizes_.end()) return it->second;
    cellSizes_[path.row] = kCardHeight;
    return kCardHeight;
}
