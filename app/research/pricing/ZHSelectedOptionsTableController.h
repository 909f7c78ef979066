#pragma once
// The summary of a style's chosen options beside its price: one section per option group that
// holds a selection, a header row with the group's name and a row for each chosen option or
// colour. Rows are measured on off-screen sizing cells; the sizes are cached by row until the
// next refresh. The table is hidden while nothing is chosen.
#include <string>
#include <unordered_map>
#include <vector>

#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/TableView.h"

class ZVOptionCell;
class ZVPricingCellSize;
class ZVPricingSectionHeaderCell;
class ZVStyle;
class ZVStyleOption;
class ZVStyleOptionGroup;
class ZVStyleOptions;

class ZHSelectedOptionsTableController : public os::Object, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    static constexpr const char* kOptionNibName = "ZHSelectedOptionCell";
    static constexpr const char* kColorNibName = "ZHSelectedColorCell";
    static constexpr double kHeaderHeight = 20;

    ZHSelectedOptionsTableController();
    // The two row nibs: loading one fills the owner's option or colour cell outlet.
    static void registerNibs();

    const os::Ref<ZVStyleOptions>& options() const { return options_; }
    void setOptions(os::Ref<ZVStyleOptions> options) { options_ = std::move(options); }
    const os::Ref<ZVStyle>& style() const { return style_; }
    void setStyle(os::Ref<ZVStyle> style) { style_ = std::move(style); }
    std::shared_ptr<os::ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<os::ScrollViewDelegate>& d) { delegate_ = d; }
    os::Ref<os::TableView> table() const { return table_.lock(); }
    void setTable(const os::Ref<os::TableView>& t) { table_ = t; }
    const std::vector<os::Ref<ZVStyleOptionGroup>>& selectedOptionGroups() const { return selectedOptionGroups_; }
    std::size_t cachedSizeCount() const { return cellSizeCache_.size(); }

    // Outlets filled while a row nib loads with this controller as owner, emptied right after.
    void setOptionCell(const os::Ref<ZVOptionCell>& c) { optionCell_ = c; }
    void setColorCell(const os::Ref<ZVOptionCell>& c) { colorCell_ = c; }
    void setSectionHeaderCell(const os::Ref<ZVPricingSectionHeaderCell>& c) { sectionHeaderCell_ = c; }
    const os::Ref<ZVOptionCell>& optionSizingCell() const { return optionSizingCell_; }
    const os::Ref<ZVOptionCell>& colorSizingCell() const { return colorSizingCell_; }

    // Takes the groups holding a selection now, forgets the measured sizes, reloads, and hides
    // the table when nothing is chosen.
    void refreshOptions();

    os::Ref<os::TableViewCell> tableViewColorCellForOptionWithIndexPath(os::TableView& table, const os::Ref<ZVStyleOption>& option,
                                                                        const os::IndexPath& path);
    os::Ref<os::TableViewCell> tableViewOptionCellForOptionWithIndexPath(os::TableView& table, const os::Ref<ZVStyleOption>& option,
                                                                         const os::IndexPath& path);

    long numberOfSectionsInTableView(os::TableView& table) override;
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;

    std::string className() const override { return "ZHSelectedOptionsTableController"; }

private:
    // The (r − 1)-th chosen option of the section's group for row r ≥ 1.
    os::Ref<ZVStyleOption> optionAtIndexPath(const os::IndexPath& path) const;
    os::Ref<ZVOptionCell> loadCell(const char* nibName, bool color);
    // A colour or an option row for the option, sized from the cache.
    os::Ref<os::TableViewCell> optionRow(os::TableView& table, const os::Ref<ZVStyleOption>& option,
                                         const os::IndexPath& path, bool color);
    void loadSizingCells();

    os::Ref<ZVStyleOptions> options_;
    os::Ref<ZVStyle> style_;
    std::weak_ptr<os::ScrollViewDelegate> delegate_;
    os::Weak<os::TableView> table_;
    std::vector<os::Ref<ZVStyleOptionGroup>> selectedOptionGroups_;
    std::unordered_map<std::string, os::Ref<ZVPricingCellSize>> cellSizeCache_;
    os::Weak<ZVPricingSectionHeaderCell> sectionHeaderCell_;
    os::Weak<ZVOptionCell> optionCell_, colorCell_;
    os::Ref<ZVOptionCell> optionSizingCell_, colorSizingCell_;
};
