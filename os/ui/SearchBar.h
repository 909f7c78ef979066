#pragma once
// A search bar: a background view (class name "UISearchBarBackground"), a search field, an
// optional cancel button and an optional scope bar (exactly a SegmentedControl), all direct
// subviews. Text changes, from the user or from code, reach the delegate's text-did-change.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/BarStyle.h"
#include "os/ui/SearchBarDelegate.h"
#include "os/ui/View.h"

namespace os {

class Button;
class Image;
class SegmentedControl;
class TextField;

// The bar's background, findable by its class name.
class SearchBarBackground : public View {
public:
    using View::View;
    std::string className() const override { return "UISearchBarBackground"; }
    bool drawsContent() const override { return true; }
    void drawRect(Context& context, const Rect& rect) override;
};

class SearchBar : public View {
public:
    SearchBar();
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SearchBarDelegate>& d) { delegate_ = d; }

    const std::string& text() const;
    void setText(std::string text);  // tells the delegate text-did-change
    const std::string& placeholder() const;
    void setPlaceholder(std::string p);
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string p) { prompt_ = std::move(p); }
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle s) { barStyle_ = s; setNeedsDisplay(); }
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; setNeedsDisplay(); }
    void setBackgroundImage(Ref<Image> image);

    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool on, bool animated = false);
    bool showsSearchResultsButton() const { return showsResults_; }
    void setShowsSearchResultsButton(bool on) { showsResults_ = on; }
    bool isSearchResultsButtonSelected() const { return resultsSelected_; }
    void setSearchResultsButtonSelected(bool on) { resultsSelected_ = on; }
    // The results-list button, as the user presses it.
    void pressResultsListButton();

    const std::vector<std::string>& scopeButtonTitles() const { return scopeTitles_; }
    void setScopeButtonTitles(std::vector<std::string> titles);
    long selectedScopeButtonIndex() const;
    void setSelectedScopeButtonIndex(long index);
    bool showsScopeBar() const { return showsScopeBar_; }
    void setShowsScopeBar(bool on);

    const Ref<TextField>& searchField() const { return field_; }
    const Ref<Button>& cancelButton() const { return cancel_; }
    const Ref<SegmentedControl>& scopeBar() const { return scopeBar_; }
    const Ref<SearchBarBackground>& backgroundView() const { return background_; }

    // The search key on the keyboard, and the cancel button, as the user presses them.
    void pressSearchButton();
    void pressCancelButton();

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;
    bool canBecomeFirstResponder() const override { return true; }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;

    void didMoveToSuperview() override;

private:
    struct FieldDelegate;
    void build();

    std::weak_ptr<SearchBarDelegate> delegate_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    Ref<SearchBarBackground> background_;
    Ref<TextField> field_;
    Ref<Button> cancel_;
    Ref<SegmentedControl> scopeBar_;
    std::string prompt_;
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<Color> barTint_;
    bool showsCancel_ = false;
    bool showsResults_ = false;
    bool resultsSelected_ = false;
    bool showsScopeBar_ = false;
    std::vector<std::string> scopeTitles_;
    bool built_ = false;
};

}  // namespace os
