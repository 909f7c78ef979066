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
    // A row of `height` at `width` under the reuse identifier, its labels still to be made.
    template <class Cell> static os::Ref<Cell> makeCell(double width, double height, const char* reuseIdentifier) {
        auto cell = os::make<Cell>();
        cell->setFrame(os::Rect(0, 0, width, height));
        cell->setReuseIdentifier(reuseIdentifier);
        return cell;
    }
    // A row label: `lines` 0 grows without end, any other count truncates at the tail.
    static os::Ref<os::Label> cellLabel(double size, bool bold, unsigned hex, long lines = 1);
    // The height of the label's text at `width`, 0 without text.
    static double labelHeight(const os::Ref<os::Label>& label, double width);
    // Sets a wrapping label across `width` at `y`; gives the y below it, `gap` further when it has text.
    static double placeWrapped(const os::Ref<os::Label>& label, double x, double y, double width, double gap);
    // The reviewer name and, right after it, the date on one line at `y`.
    void placeByline(double x, double y, double nameWidth, double dateWidth, double height) const;
    // Connects the shared labels (the date right-aligned), adds every label to the content view
    // and wakes the cell as its scene would.
    void attachLabels(const os::Ref<os::Label>& title, const os::Ref<os::Label>& stars, const os::Ref<os::Label>& body,
                      const os::Ref<os::Label>& name, const os::Ref<os::Label>& date,
                      std::initializer_list<os::Ref<os::Label>> all);

private:
    os::Weak<os::Label> titleLabel_, reviewLabel_, reviewerNameLabel_, reviewDateLabel_, starRatingLabel_;
};
