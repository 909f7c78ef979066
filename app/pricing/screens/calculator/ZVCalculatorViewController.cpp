/*
 * Runs the editing cycle that the calculator forms share. When a field gains focus its text is
 * stripped to bare figures; while it is edited, input that would spoil the figure is refused; when
 * it loses focus the figure is bounded, formatted and handed to the form's calculateResult. The
 * keyboard toolbar moves through the same list of fields, with the active field as the shared
 * state between these steps. Default rates arrive through callbacks and enter by the same
 * recalculation. A form reports its result through showPaymentForVehiclePrice, which feeds both
 * the container's header and the tab text.
 */
#include "app/pricing/screens/calculator/ZVCalculatorViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/pricing/calculator/ZVDefaultFinanceRateService.h"
#include "app/pricing/calculator/ZVSalesTaxService.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/bars/ZCKeyboardBar.h"
#include "os/ui/AlertView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

namespace {

// Rows are laid out for this width; the autoresizing masks in fieldRow adapt them to a wider
// table.
constexpr double kRowWidth = 320;
constexpr double kRowHeight = 44;

// remove_if only shifts the kept characters forward, so the erase is needed to cut off the
// leftover tail: "$25,000" without "$," gives "25000".
std::string without(std::string text, const std::string& characters) {
    text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return characters.find(c) != std::string::npos; }),
               text.end());
    return text;
}

enum class Format { Currency, Percent, Decimal, Number };

// Changing a field's placeholder changes how it is shown, stripped and parsed. "$0" gives
// Currency, "0%" Percent and "-" Decimal, while "Months" or an empty placeholder falls through to
// Number. The emptiness checks come first because front() and back() are undefined on an empty
// string.
Format formatOf(const os::TextField& field) {
    const std::string& p = field.placeholder();
    if (!p.empty() && p.front() == '$') return Format::Currency;
    if (!p.empty() && p.back() == '%') return Format::Percent;
    if (!p.empty() && p.front() == '-') return Format::Decimal;
    return Format::Number;
}

std::shared_ptr<os::NumberFormatter> formatter(os::NumberFormatter::Style style, int maximumFractionDigits) {
    auto f = std::make_shared<os::NumberFormatter>();
    f->setNumberStyle(style);
    f->setMaximumFractionDigits(maximumFractionDigits);
    return f;
}

// The figures a form takes, by the row's caption: anything outside is set to the nearest bound,
// with the message. Amounts are whole dollars up to $9,999,999, so every figure fits its label.
struct Bounds {
    double minimum, maximum;
    const char* message;
};
// The caption must match exactly, so a row renamed without its entry here loses its limits. A
// caption that is not listed yields no bounds.
std::optional<Bounds> boundsOf(const std::string& caption) {
    // Bounds are in the units the shopper types: an interest rate is compared as 4.5, not as the
    // fraction 0.045.
    static const std::pair<const char*, Bounds> table[] = {
        {"Vehicle Price", {0, 9999999, "Please enter an amount of $9,999,999 or less."}},
        {"Down Payment", {0, 9999999, "Please enter an amount of $9,999,999 or less."}},
        {"Trade-In Value", {0, 9999999, "Please enter an amount of $9,999,999 or less."}},
        {"Interest Rate", {0, 30, "Please enter an interest rate of 30% or less."}},
        {"Taxes", {0, 20, "Please enter a tax rate of 20% or less."}},
        {"Money Factor", {0, 0.01, "Please enter a money factor of 0.01 or less."}},
        {"Term (Months)", {1, 96, "Please enter a term of 1 to 96 months."}},
    };
    for (const auto& [name, bounds] : table)
        if (caption == name) return bounds;
    return std::nullopt;
}

// A field's text while it is edited: digits and at most one decimal point, as a number pad
// types them, and no more than a figure needs.
bool isEditableFigure(const std::string& text) {
    // The limit counts the decimal point too. Empty text passes, so a field can be cleared.
    if (text.size() > 12) return false;
    int points = 0;
    for (char c : text) {
        if (c == '.') ++points;
        else if (c < '0' || c > '9') return false;
    }
    // A lone "." passes as well, since a figure such as ".5" is typed point first.
    return points <= 1;
}

}  // namespace

// The formatters must exist from construction, because a payment can be formatted before the view
// loads: ZVLeaseViewController::setLease calls paymentTextForTab on an unloaded form, and that
// dereferences currencyFormatter_.
ZVCalculatorViewController::ZVCalculatorViewController() : os::TableViewController(os::TableViewStyle::Plain) {
    setupNumberFormatters();
}

// The percent style works on fractions, so 0.0825 shows as "8.25%". Five places keep a money
// factor such as 0.00125 intact, where two would reduce it to 0.
void ZVCalculatorViewController::setupNumberFormatters() {
    currencyFormatter_ = formatter(os::NumberFormatter::Style::Currency, 0);
    percentFormatter_ = formatter(os::NumberFormatter::Style::Percent, 2);
    decimalFormatter_ = formatter(os::NumberFormatter::Style::Decimal, 5);
    numberFormatter_ = formatter(os::NumberFormatter::Style::Decimal, 0);
}

void ZVCalculatorViewController::viewDidLoad() {
    os::TableViewController::viewDidLoad();
    setupNumberFormatters();
    setupKeyboardAccessoryView();
}

void ZVCalculatorViewController::setupKeyboardAccessoryView() {
    double width = isViewLoaded() ? view()->bounds().size.width : kRowWidth;
    auto toolbar = os::make<os::Toolbar>(os::Rect(0, 0, width, 44));
    ZCKeyboardBar::style(*toolbar);
    // The form owns the toolbar and its buttons, so a strong reference to the form in their
    // actions would make a cycle that keeps them all alive.
    os::Weak<ZVCalculatorViewController> weak = self<ZVCalculatorViewController>();
    auto act = [weak](void (ZVCalculatorViewController::*method)()) {
        return [weak, method](os::BarButtonItem&) {
            if (auto self = weak.lock()) (self.get()->*method)();
        };
    };
    // Falls back to a text button when the image is not found. The text is the accessibility label
    // in both cases, so an icon button still has a readable name.
    auto image = [](const char* name, const char* fallback) {
        auto i = os::ImageRegistry::imageNamed(name);
        auto item = i ? os::make<os::BarButtonItem>(i, os::BarButtonItemStyle::Bordered)
                      : os::make<os::BarButtonItem>(std::string(fallback), os::BarButtonItemStyle::Bordered);
        item->setAccessibilityLabel(fallback);
        return item;
    };
    previousButton_ = image("KeyboardPrevious", "Previous");
    previousButton_->setAction(act(&ZVCalculatorViewController::goToPreviousField));
    nextButton_ = image("KeyboardNext", "Next");
    nextButton_->setAction(act(&ZVCalculatorViewController::goToNextField));
    auto fixed = os::make<os::BarButtonItem>(os::BarButtonSystemItem::FixedSpace);
    fixed->setWidth(20);
    auto flexible = os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace);
    auto done = os::make<os::BarButtonItem>(std::string("Done"), os::BarButtonItemStyle::Bordered,
                                            act(&ZVCalculatorViewController::dismissKeyboard));
    toolbar->setItems({previousButton_, fixed, nextButton_, flexible, done});
    keyboardAccessoryView_ = toolbar;
    setupTextFields();
}

void ZVCalculatorViewController::setTextFields(std::vector<os::Ref<os::TextField>> fields) {
    textFields_ = std::move(fields);
    setupTextFields();
}

void ZVCalculatorViewController::setupTextFields() {
    // Both setTextFields and setupKeyboardAccessoryView end here, so they may run in either order;
    // whichever comes second attaches the toolbar.
    if (!keyboardAccessoryView_) return;
    for (const auto& field : textFields_) field->setInputAccessoryView(keyboardAccessoryView_);
}

void ZVCalculatorViewController::dismissKeyboard() {
    // Giving up focus ends the edit, so bounding, formatting and recalculation follow from
    // textFieldDidEndEditing, which also clears activeTextField_.
    if (activeTextField_) activeTextField_->resignFirstResponder();
}

// Compares addresses, not contents. An empty result marks a field that is not in the form's list,
// and the editing callbacks use it to leave such fields alone.
std::optional<std::size_t> ZVCalculatorViewController::indexOfField(const os::TextField* field) const {
    for (std::size_t i = 0; i < textFields_.size(); ++i)
        if (textFields_[i].get() == field) return i;
    return std::nullopt;
}

// The index is not checked here; both callers rule out the ends of the list first. The row that
// contains the field is found by view ancestry and scrolled to the middle before the field takes
// focus. Without a table only the focus moves.
void ZVCalculatorViewController::moveToFieldAtIndex(std::size_t index) {
    const auto& field = textFields_[index];
    auto table = tableView();
    for (std::size_t s = 0; table && s < table->staticSections().size(); ++s) {
        const auto& cells = table->staticSections()[s].cells;
        for (std::size_t r = 0; r < cells.size(); ++r)
            if (field->isDescendantOfView(cells[r]))
                table->scrollToRowAtIndexPath(os::IndexPath::forRowInSection(static_cast<long>(r), static_cast<long>(s)),
                                              os::TableViewScrollPosition::Middle, true);
    }
    field->becomeFirstResponder();
}

void ZVCalculatorViewController::goToPreviousField() {
    auto index = indexOfField(activeTextField_.get());
    // The zero test has to precede the subtraction, because the index is unsigned and 0 - 1 would
    // wrap to a huge value.
    if (!index || *index == 0) return;
    moveToFieldAtIndex(*index - 1);
}

void ZVCalculatorViewController::goToNextField() {
    auto index = indexOfField(activeTextField_.get());
    // Adding to the index instead of subtracting from the size avoids unsigned wrap on an empty
    // list. With six fields the last index is 5, and 5 + 1 >= 6 stops the move.
    if (!index || *index + 1 >= textFields_.size()) return;
    moveToFieldAtIndex(*index + 1);
}

// Mirrors the limits in goToPreviousField and goToNextField, so a button is disabled just where
// its move would do nothing. With a single field both are off.
void ZVCalculatorViewController::updateKeyboardToolbarWithActiveFieldIndex(std::size_t index) {
    if (previousButton_) previousButton_->setEnabled(index != 0);
    if (nextButton_) nextButton_->setEnabled(textFields_.size() != index + 1);
}

// The active field is recorded first, because the toolbar buttons find their neighbour from it and
// fillDefault refuses to write into it. The formatting must go before typing starts: the change
// check accepts only digits and a point, so adding a digit to "$25,000" would be refused.
void ZVCalculatorViewController::textFieldDidBeginEditing(os::TextField& field) {
    auto index = indexOfField(&field);
    if (!index) return;
    activeTextField_ = textFields_[*index];
    updateKeyboardToolbarWithActiveFieldIndex(*index);
    removeFormattingForTextField(activeTextField_);
}

bool ZVCalculatorViewController::textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                                         const std::string& replacement) {
    if (!indexOfField(&field)) return true;
    // The edited text holds nothing but ASCII figures, so its UTF-16 units are its bytes.
    std::string text = field.text();
    // The range is clamped to the text, since substr throws when its start lies past the end.
    // Example: replacing 2 characters from position 1 of "2500" with "9" joins "2", "9" and "0",
    // and "290" is tested.
    std::size_t start = std::min(range.location, text.size());
    std::size_t length = std::min(range.length, text.size() - start);
    return isEditableFigure(text.substr(0, start) + replacement + text.substr(start + length));
}

void ZVCalculatorViewController::keepWithinBounds(const os::Ref<os::TextField>& field) {
    // A blank field raises no alert, even for the term, whose minimum is 1.
    if (!field || field->text().empty()) return;
    auto bounds = boundsOf(field->accessibilityLabel());
    if (!bounds) return;
    double value = os::leadingDouble(field->text());
    if (value >= bounds->minimum && value <= bounds->maximum) return;
    double kept = value < bounds->minimum ? bounds->minimum : bounds->maximum;
    // The bound is written as bare figures because applyFormattingForTextField reads the text
    // next: 9999999 is formatted as "9,999,999" and then loses its commas. An interest rate of 45
    // becomes "30" here and "30%" after formatting.
    field->setText(without(decimalFormatter_->stringFromNumber(kept), ","));
    auto alert = os::make<os::AlertView>(std::string(), std::string(bounds->message), nullptr,
                                         std::optional<std::string>("OK"), std::vector<std::string>{});
    alert->show();
}

void ZVCalculatorViewController::textFieldDidEndEditing(os::TextField& field) {
    auto index = indexOfField(&field);
    // Cleared only while it is still this field; if another field has already become active, its
    // entry must survive.
    if (activeTextField_.get() == &field) activeTextField_ = nullptr;
    if (!index) return;
    // The order matters: bounding reads bare figures, formatting then writes the final text, and
    // the calculation parses that formatted text.
    keepWithinBounds(textFields_[*index]);
    applyFormattingForTextField(textFields_[*index]);
    calculateResult();
}

bool ZVCalculatorViewController::textFieldShouldReturn(os::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Strips the signs that the field's own format adds. The figure stays in the unit shown, so
// "8.25%" is edited as 8.25 and not as 0.0825.
void ZVCalculatorViewController::removeFormattingForTextField(const os::Ref<os::TextField>& field) {
    if (!field) return;
    switch (formatOf(*field)) {
    case Format::Currency: field->setText(without(field->text(), "$,")); break;
    case Format::Percent: field->setText(without(field->text(), "%")); break;
    case Format::Decimal:
    case Format::Number: field->setText(without(field->text(), ",")); break;
    }
}

// The text must hold bare figures, because the number is taken from its start, where a "$" would
// stand in the way.
void ZVCalculatorViewController::applyFormattingForTextField(const os::Ref<os::TextField>& field) {
    if (!field) return;
    const double n = os::leadingDouble(field->text());
    switch (formatOf(*field)) {
    case Format::Currency: field->setText(currencyFormatter_->stringFromNumber(n)); break;
    // The figure is typed in percent but the formatter takes a fraction, so 4.5 becomes 0.045 and
    // shows as "4.5%".
    case Format::Percent: field->setText(percentFormatter_->stringFromNumber(n / 100)); break;
    case Format::Decimal: field->setText(decimalFormatter_->stringFromNumber(n)); break;
    case Format::Number: field->setText(numberFormatter_->stringFromNumber(n)); break;
    }
}

// Percent fields come back as fractions, "8.25%" as 0.0825, while a money factor or term comes
// back as written. A null field counts as 0, so a form can pass its outlets without checking them.
double ZVCalculatorViewController::valueOfTextField(const os::Ref<os::TextField>& field) const {
    if (!field) return 0;
    switch (formatOf(*field)) {
    case Format::Currency: return currencyFormatter_->numberFromString(field->text()).value_or(0);
    case Format::Percent: return percentFormatter_->numberFromString(field->text()).value_or(0);
    default: return os::leadingDouble(field->text());
    }
}

// Without a known location the result is empty, and the rate services are still asked with it.
std::optional<std::string> ZVCalculatorViewController::currentZip() {
    auto location = ZVLocationService::sharedInstance()->userLocation();
    return location ? location->zipCode() : std::nullopt;
}

void ZVCalculatorViewController::fillDefault(const os::Ref<os::TextField>& field, const std::string& text) {
    // The shopper's own figure (or one handed in) stays; a late answer only fills a blank field.
    if (!field || !field->text().empty() || field == activeTextField_ || field->isEditing()) return;
    // The text goes in without applyFormattingForTextField, so callers must supply it in the
    // field's own format for valueOfTextField to parse it.
    field->setText(text);
    calculateResult();
}

std::function<void(std::optional<std::string>)> ZVCalculatorViewController::defaultFiller(
    const os::Ref<os::TextField>& field, std::function<std::string(const std::string&)> text) {
    // An answer may come after the form has gone, so the handler keeps neither form nor field
    // alive. A missing rate or form ends it; a field that has gone reaches fillDefault as null,
    // which returns.
    os::Weak<ZVCalculatorViewController> weak = self<ZVCalculatorViewController>();
    os::Weak<os::TextField> weakField = field;
    return [weak, weakField, text = std::move(text)](std::optional<std::string> rate) {
        auto self = weak.lock();
        if (!self || !rate) return;
        self->fillDefault(weakField.lock(), text(*rate));
    };
}

// The rate is already a percentage, so only the sign is added: "4.5" becomes "4.5%", which is
// later read as 0.045.
void ZVCalculatorViewController::setInterestRateForCurrentLocationWithTextField(const os::Ref<os::TextField>& field) {
    ZVDefaultFinanceRateService::sharedInstance()->calculateDefaultFinanceRateCallback(
        currentZip(), defaultFiller(field, [](const std::string& rate) { return rate + "%"; }));
}

// Turns the same finance rate into a money factor by dividing the percentage by 2400: 4.8 / 2400 =
// 0.002, written as "0.00200". The five places match the maximum of decimalFormatter_.
void ZVCalculatorViewController::setMoneyFactorForCurrentLocationWithTextField(const os::Ref<os::TextField>& field) {
    ZVDefaultFinanceRateService::sharedInstance()->calculateDefaultFinanceRateCallback(
        currentZip(), defaultFiller(field, [](const std::string& rate) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.05f", os::leadingDouble(rate) / 2400);
            return std::string(buffer);
        }));
}

// This rate is treated as a fraction, unlike the finance rate, hence the factor of 100: "0.0825"
// becomes "8.25%".
void ZVCalculatorViewController::setSalesTaxForCurrentLocationWithTextField(const os::Ref<os::TextField>& field) {
    ZVSalesTaxService::sharedInstance()->calculateSalesTaxCallback(
        currentZip(), defaultFiller(field, [](const std::string& rate) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.02f", os::leadingDouble(rate) * 100);
            return std::string(buffer) + "%";
        }));
}

void ZVCalculatorViewController::viewWillDisappear(bool animated) {
    os::TableViewController::viewWillDisappear(animated);
    // Ending the edit lets the last figure be bounded, formatted and calculated before the form
    // leaves the screen.
    if (activeTextField_) activeTextField_->resignFirstResponder();
}

std::string ZVCalculatorViewController::paymentTextForTab(double payment) const {
    // Written as a negated comparison so that a NaN also gives the placeholder text; payment <= 0
    // would let it through.
    if (!(payment > 0)) return kNoPayment;
    return currencyFormatter_->stringFromNumber(payment) + "/mo";
}

void ZVCalculatorViewController::showValueInTextField(const os::Ref<os::TextField>& field, double value,
                                                      const os::NumberFormatter& formatter) {
    // A zero is not written, because "0%" in a blank field would count as text and keep
    // fillDefault from putting a default rate there.
    if (field && value > 0) field->setText(formatter.stringFromNumber(value));
}

// The price is tested first, since a missing price with a zero payment would otherwise be reported
// as paid up front. The delegate is held weakly and may be gone, so the tab text is set in each
// branch whether or not the header can be.
void ZVCalculatorViewController::showPaymentForVehiclePrice(double vehiclePrice, double payment, double term,
                                                            double total, const std::string& noPriceMessage) {
    auto d = delegate();
    if (!(vehiclePrice > 0)) {
        if (d) d->updateCalculatorHeaderWithMessage(noPriceMessage);
        setPriceStringForTab(std::string(kNoPayment));
    } else if (payment > 0) {
        if (d) d->updateCalculatorHeaderWithMonthlyPaymentTermTotalCost(payment, term, total);
        setPriceStringForTab(paymentTextForTab(payment));
    } else {
        // Only a down payment and trade-in above the price leave nothing to pay.
        if (d) d->updateCalculatorHeaderWithMessage(kPaidUpFrontMessage);
        setPriceStringForTab(std::string(kNoPayment));
    }
}

void ZVCalculatorViewController::showInfo(const std::string& title, const std::string& message) {
    auto alert = os::make<os::AlertView>(title, message, nullptr, std::optional<std::string>("Close"),
                                         std::vector<std::string>{});
    alert->show();
}

// The field spans 155 to 272 and the info button 280 to 302. In a wider table the field grows and
// the button keeps its distance from the right edge. No delegate is set here, so a row that should
// take part in the editing cycle has to come from addFieldRow.
ZVCalculatorViewController::Row ZVCalculatorViewController::fieldRow(const std::string& caption,
                                                                     const std::string& placeholder,
                                                                     os::KeyboardType keyboard) {
    Row row;
    row.cell = os::make<os::TableViewCell>(os::Rect(0, 0, kRowWidth, kRowHeight));
    row.cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto content = row.cell->contentView();
    auto label = os::make<os::Label>(os::Rect(15, 0, 140, kRowHeight));
    label->setText(caption);
    label->setFont(os::Font::systemFont(15));
    label->setTextColor(os::Color::withWhite(0.2));
    content->addSubview(label);
    row.field = os::make<os::TextField>(os::Rect(155, 7, kRowWidth - 155 - 48, 30));
    row.field->setPlaceholder(placeholder);
    row.field->setKeyboardType(keyboard);
    row.field->setTextAlignment(os::TextAlignment::Right);
    row.field->setFont(os::Font::boldSystemFont(15));
    // The caption is also the key that keepWithinBounds looks up, so a different label here would
    // switch off the field's limits.
    row.field->setAccessibilityLabel(caption);
    row.field->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(row.field);
    row.info = os::Button::buttonWithType(os::ButtonType::InfoDark);
    row.info->setFrame(os::Rect(kRowWidth - 40, 11, 22, 22));
    row.info->setAccessibilityLabel(caption + " info");
    row.info->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    content->addSubview(row.info);
    return row;
}

ZVCalculatorViewController::Row ZVCalculatorViewController::addFieldRow(os::StaticTableSection& section,
                                                                        const std::string& caption,
                                                                        const std::string& placeholder,
                                                                        os::KeyboardType keyboard) {
    auto row = fieldRow(caption, placeholder, keyboard);
    // An aliasing pointer: it shares ownership with the form but points at its TextFieldDelegate
    // base, the type the field expects.
    row.field->setDelegate(std::shared_ptr<os::TextFieldDelegate>(self<ZVCalculatorViewController>(),
                                                                  static_cast<os::TextFieldDelegate*>(this)));
    // Cells and heights are parallel lists, so each cell needs its height pushed in the same
    // order.
    section.cells.push_back(row.cell);
    section.heights.push_back(kRowHeight);
    return row;
}

// The strings are moved into the handler, which can run long after the caller's own have gone.
// showInfo is static, so the weak pointer only decides whether the alert is still wanted.
void ZVCalculatorViewController::connectInfoAlert(const os::Ref<os::Button>& button, std::string title,
                                                  std::string message) {
    os::Weak<ZVCalculatorViewController> weak = self<ZVCalculatorViewController>();
    button->addTarget(
        this,
        [weak, title = std::move(title), message = std::move(message)](const os::Ref<os::Control>&, const os::Event*) {
            if (weak.lock()) showInfo(title, message);
        },
        os::ControlEventTouchUpInside);
}

const os::NumberFormatter& ZVCalculatorViewController::formatterOf(const os::TextField& field) const {
    switch (::formatOf(field)) {
    case Format::Currency: return *currencyFormatter_;
    case Format::Percent: return *percentFormatter_;
    case Format::Decimal: return *decimalFormatter_;
    case Format::Number: break;
    }
    return *numberFormatter_;
}
