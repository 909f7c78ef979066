#pragma once
// One owner review of the tablet owner-ratings page: title, author and date, overall stars and
// body; expanded, also the favourite features and suggested improvements under their captions.
// Heights are measured from the texts at the cell's width.
#include "app/finder/model/ZHConsumerReview.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZHSafetyRatingView;

class ZHConsumerReviewCellSize : public os::Object {
public:
    static os::Ref<ZHConsumerReviewCellSize> consumerReviewCellSize() { return os::make<ZHConsumerReviewCellSize>(); }
    os::Size titleSize, authorSize, bodySize, favoritesSize, improvementsSize;
    float totalHeight = 0;
    std::string className() const override { return "ZHConsumerReviewCellSize"; }
};

class ZHConsumerReviewCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZHConsumerReviewCell";
    static constexpr const char* kReuseIdentifier = "Review";
    // The nib hands its cell to an owning ZHConsumerReviewTableController's `reviewCell`.
    static void registerNib();
    static os::Ref<ZHConsumerReviewCell> makeCell();

    ZHConsumerReviewCell();
    // The labels, stars and separator of the cell (after construction: views keep weak links).
    void buildSubviews();

    os::Ref<os::Label> titleLabel() const { return titleLabel_; }
    os::Ref<os::Label> userLabel() const { return userLabel_; }
    os::Ref<os::Label> bodyLabel() const { return bodyLabel_; }
    os::Ref<os::Label> staticFavorite() const { return staticFavorite_; }
    os::Ref<os::Label> favoriteLabel() const { return favoriteLabel_; }
    os::Ref<os::Label> staticImprovements() const { return staticImprovements_; }
    os::Ref<os::Label> improvementsLabel() const { return improvementsLabel_; }
    os::Ref<ZHSafetyRatingView> star() const { return star_; }
    const os::Ref<ZHConsumerReviewCellSize>& size() const { return size_; }

    // "author on date time", the date and time in the user's locale's short styles.
    static std::string authorLine(const ZHConsumerReview& review);
    // With `author`, the review's author line as authorLine() makes it, already made.
    os::Ref<ZHConsumerReviewCellSize> idealSizeForReviewExpanded(const ZHConsumerReview& review, bool expanded,
                                                                 const std::string* author = nullptr);
    // A guess at idealSizeForReviewExpanded's total height in a cell `width` wide, from the texts'
    // lengths, with nothing laid out.
    double estimatedHeightForReviewExpanded(const ZHConsumerReview& review, bool expanded, double width);
    void updateLayoutWithSizeExpanded(const os::Ref<ZHConsumerReview>& review, os::Ref<ZHConsumerReviewCellSize> size,
                                      bool expanded, const std::string* author = nullptr);
    void updateWidth(double width);
    static os::Size labelSizeWithText(const os::Label& label, const std::optional<std::string>& text);
    void setupResizeMaskForSizing();
    void layoutSubviews() override;
    void updateFrames();
    std::string className() const override { return "ZHConsumerReviewCell"; }

private:
    void fitLabelsToWidth(double width);

    os::Ref<os::Label> titleLabel_, userLabel_, staticVehicle_, vehicleLabel_, staticReview_, bodyLabel_, staticFavorite_,
        favoriteLabel_, staticImprovements_, improvementsLabel_;
    os::Ref<ZHSafetyRatingView> star_;
    os::Ref<os::View> separator_;
    os::Ref<ZHConsumerReviewCellSize> size_;
    // The line heights of the title, author and body fonts, once asked.
    double titleLine_ = 0, authorLine_ = 0, bodyLine_ = 0;
};
