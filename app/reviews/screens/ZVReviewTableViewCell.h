#pragma once
// What an owner review row and a dealer sales review row share: the title, star line, text,
// reviewer and date labels, the label factory and the height measure, and a layout that follows
// the width. Each row places its labels in `layoutForWidth`.
#include <initializer_list>

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVReviewTableViewCell : public os::TableViewCell {
public:
    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Label> reviewLabel() const { return reviewLabel_.lock(); }
    os::Ref<os::Label> reviewerNameLabel() const { return reviewerNameLabel_.lock(); }
    os::Ref<os::Label> reviewDateLabel() const { return reviewDateLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }

    // Places the labels for the width and gives the height the content needs.
    virtual double layoutForWidth(double width) = 0;
    void layoutSubviews() override;

protected:
    // A row label: `lines` 0 grows without end, any other count truncates at the tail.
    static os::Ref<os::Label> cellLabel(double size, bool bold, unsigned hex, long lines = 1);
    // The height of the label's text at `width`, 0 without text.
    static double labelHeight(const os::Ref<os::Label>& label, double width);
    // Connects the shared labels (the date right-aligned), adds every label to the content view
    // and wakes the cell as its scene would.
    void attachLabels(const os::Ref<os::Label>& title, const os::Ref<os::Label>& stars, const os::Ref<os::Label>& body,
                      const os::Ref<os::Label>& name, const os::Ref<os::Label>& date,
                      std::initializer_list<os::Ref<os::Label>> all);

private:
    os::Weak<os::Label> titleLabel_, reviewLabel_, reviewerNameLabel_, reviewDateLabel_, starRatingLabel_;
};
