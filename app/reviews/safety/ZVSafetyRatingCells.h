#pragma once
// The safety screen's table cells: an NHTSA row (title and stars), an IIHS row (title and a
// grade chip) and the IIHS header with its four legend chips.
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class NHTSARatingTableViewCell : public os::TableViewCell {
public:
    static os::Ref<NHTSARatingTableViewCell> prototype(double width);
    os::Ref<os::Label> testCategoryLabel() const { return testCategoryLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }
    std::string className() const override { return "NHTSARatingTableViewCell"; }

private:
    os::Weak<os::Label> testCategoryLabel_, starRatingLabel_;
};

class IIHSRatingTableViewCell : public os::TableViewCell {
public:
    static os::Ref<IIHSRatingTableViewCell> prototype(double width);
    os::Ref<os::Label> testCategoryLabel() const { return testCategoryLabel_.lock(); }
    os::Ref<os::Label> ratingLabel() const { return ratingLabel_.lock(); }
    // The chip clips to its bounds with rounded corners.
    void awakeFromNib() override;
    std::string className() const override { return "IIHSRatingTableViewCell"; }

private:
    os::Weak<os::Label> testCategoryLabel_, ratingLabel_;
};

class IIHSHeaderTableViewCell : public os::TableViewCell {
public:
    static os::Ref<IIHSHeaderTableViewCell> prototype(double width);
    os::Ref<os::Label> goodView() const { return goodView_.lock(); }
    os::Ref<os::Label> acceptableView() const { return acceptableView_.lock(); }
    os::Ref<os::Label> marginalView() const { return marginalView_.lock(); }
    os::Ref<os::Label> poorView() const { return poorView_.lock(); }
    // The legend chips get rounded corners, then clip to their bounds.
    void awakeFromNib() override;
    std::string className() const override { return "IIHSHeaderTableViewCell"; }

private:
    os::Weak<os::Label> goodView_, acceptableView_, marginalView_, poorView_;
};
