#pragma once
// The safety screen's table cells: an NHTSA row (title and stars), an IIHS row (title and a
// grade chip) and the IIHS header with its four legend chips.
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

// A safety test row: the test's name on the left and its result on the right.
class ZVSafetyTestTableViewCell : public os::TableViewCell {
public:
    os::Ref<os::Label> testCategoryLabel() const { return testCategoryLabel_.lock(); }

protected:
    os::Ref<os::Label> resultLabel() const { return resultLabel_.lock(); }
    // Makes the 44-point row of `width`: the name label, which leaves `resultSpace` at the right, and
    // `result` (keeping to the right edge); then wakes the cell as its scene would.
    void buildRow(double width, const char* reuseIdentifier, double resultSpace, const os::Ref<os::Label>& result);

private:
    os::Weak<os::Label> testCategoryLabel_, resultLabel_;
};

class NHTSARatingTableViewCell : public ZVSafetyTestTableViewCell {
public:
    static os::Ref<NHTSARatingTableViewCell> prototype(double width);
    os::Ref<os::Label> starRatingLabel() const { return resultLabel(); }
    std::string className() const override { return "NHTSARatingTableViewCell"; }
};

class IIHSRatingTableViewCell : public ZVSafetyTestTableViewCell {
public:
    static os::Ref<IIHSRatingTableViewCell> prototype(double width);
    os::Ref<os::Label> ratingLabel() const { return resultLabel(); }
    // The chip clips to its bounds with rounded corners.
    void awakeFromNib() override;
    std::string className() const override { return "IIHSRatingTableViewCell"; }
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
