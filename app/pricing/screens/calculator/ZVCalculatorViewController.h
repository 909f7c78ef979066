#pragma once
// The base of the calculator forms: a static table of text fields, formatted by their
// placeholders ("$…" currency, "…%" percent, "-…" decimal, else a whole number), with a
// Previous/Next/Done toolbar above the keyboard and the local default rates.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/pricing/screens/calculator/ZVCalculatorDelegate.h"
#include "os/text/NumberFormatter.h"
#include "os/ui/TableViewController.h"
#include "os/ui/TextField.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/ui/Toolbar.h"

namespace os {
class BarButtonItem;
class Button;
}  // namespace os

// One text field of a calculator form, a row of its table: the row, the field's outlet on the
// form, the record figure the field shows and edits, and the row's info alert.
template <class Form, class Record> struct ZVCalculatorField {
    const char* caption;      // the row's label and the field's accessibility label
    const char* placeholder;  // also the field's format
    os::KeyboardType keyboard;
    os::Weak<os::TextField> Form::*outlet;
    double (Record::*value)() const;
    void (Record::*setValue)(double);
    const char* infoTitle;
    const char* infoMessage;
};

class ZVCalculatorViewController : public os::TableViewController, public os::TextFieldDelegate {
public:
    static constexpr const char* kNoPayment = "$--/mo";
    static constexpr const char* kPaidUpFrontMessage = "The down payment and trade-in are more than the vehicle price.";
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    // The info alerts' texts both forms show.
    static constexpr const char* kVehiclePriceInfo =
        "The agreed-upon purchase price for the vehicle, before any customer cash rebates are applied.";
    static constexpr const char* kTradeInValueInfo =
        "The agreed-upon value of your currently owned vehicle applied as a credit towards the purchase or lease of "
        "the new vehicle you are acquiring.";

    ZVCalculatorViewController();

    const std::shared_ptr<os::NumberFormatter>& currencyFormatter() const { return currencyFormatter_; }
    const std::shared_ptr<os::NumberFormatter>& percentFormatter() const { return percentFormatter_; }
    const std::shared_ptr<os::NumberFormatter>& decimalFormatter() const { return decimalFormatter_; }
    const std::shared_ptr<os::NumberFormatter>& numberFormatter() const { return numberFormatter_; }
    const std::optional<std::string>& priceStringForTab() const { return priceStringForTab_; }
    void setPriceStringForTab(std::optional<std::string> text) { priceStringForTab_ = std::move(text); }
    const std::vector<os::Ref<os::TextField>>& textFields() const { return textFields_; }
    void setTextFields(std::vector<os::Ref<os::TextField>> fields);
    std::shared_ptr<ZVCalculatorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVCalculatorDelegate>& d) { delegate_ = d; }
    const os::Ref<os::TextField>& activeTextField() const { return activeTextField_; }
    const os::Ref<os::Toolbar>& keyboardAccessoryView() const { return keyboardAccessoryView_; }
    const os::Ref<os::BarButtonItem>& previousButton() const { return previousButton_; }
    const os::Ref<os::BarButtonItem>& nextButton() const { return nextButton_; }

    void setupNumberFormatters();
    void setupKeyboardAccessoryView();
    void setupTextFields();
    void dismissKeyboard();
    void goToPreviousField();
    void goToNextField();
    void updateKeyboardToolbarWithActiveFieldIndex(std::size_t index);

    void textFieldDidBeginEditing(os::TextField& field) override;
    void textFieldDidEndEditing(os::TextField& field) override;
    bool textFieldShouldReturn(os::TextField& field) override;
    // Digits and one decimal point, as a number pad types them.
    bool textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                const std::string& replacement) override;

    void removeFormattingForTextField(const os::Ref<os::TextField>& field);
    void applyFormattingForTextField(const os::Ref<os::TextField>& field);
    // A figure outside its row's bounds becomes the nearest bound, with an alert that says so.
    void keepWithinBounds(const os::Ref<os::TextField>& field);
    // The field's value: through its formatter for currency and percent fields (an unparsable
    // text is 0), else the text's leading number.
    double valueOfTextField(const os::Ref<os::TextField>& field) const;

    // A default rate that arrives fills its field only while the field is empty and not being
    // edited, and then recalculates.
    void setInterestRateForCurrentLocationWithTextField(const os::Ref<os::TextField>& field);
    void setMoneyFactorForCurrentLocationWithTextField(const os::Ref<os::TextField>& field);
    void setSalesTaxForCurrentLocationWithTextField(const os::Ref<os::TextField>& field);

    virtual void calculateResult() {}

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // A plain "Close" alert.
    static void showInfo(const std::string& title, const std::string& message);
    // Builders of the forms' rows (the scenes' static cells).
    struct Row {
        os::Ref<os::TableViewCell> cell;
        os::Ref<os::TextField> field;
        os::Ref<os::Button> info;
    };
    static Row fieldRow(const std::string& caption, const std::string& placeholder, os::KeyboardType keyboard);

    std::string className() const override { return "ZVCalculatorViewController"; }

protected:
    std::optional<std::size_t> indexOfField(const os::TextField* field) const;
    void moveToFieldAtIndex(std::size_t index);
    void fillDefault(const os::Ref<os::TextField>& field, const std::string& text);
    // A default-rate service's answer handler: fills `field` with `text(rate)` through fillDefault.
    std::function<void(std::optional<std::string>)> defaultFiller(const os::Ref<os::TextField>& field,
                                                                  std::function<std::string(const std::string&)> text);
    static std::optional<std::string> currentZip();
    // "$410/mo", or "$--/mo" for a payment that is not positive.
    std::string paymentTextForTab(double payment) const;
    // A record's figure in its field: only a positive one, the field keeping its text otherwise.
    static void showValueInTextField(const os::Ref<os::TextField>& field, double value,
                                     const os::NumberFormatter& formatter);
    // The container's header and the tab's text for a calculated payment; without a price, the
    // form's `noPriceMessage`.
    void showPaymentForVehiclePrice(double vehiclePrice, double payment, double term, double total,
                                    const std::string& noPriceMessage);
    // A field row added to `section` with its own height, with this form as its field's delegate.
    Row addFieldRow(os::StaticTableSection& section, const std::string& caption, const std::string& placeholder,
                    os::KeyboardType keyboard);
    // A tap on `button` shows the info alert while this form lives.
    void connectInfoAlert(const os::Ref<os::Button>& button, std::string title, std::string message);

    // The form's table, driving its rows, fields and record. Rows: added in order to `section`, the
    // fields stored in the form's outlets.
    template <class Form, class Record>
    void addFieldRows(os::StaticTableSection& section, std::span<const ZVCalculatorField<Form, Record>> fields) {
        for (const auto& f : fields) {
            auto row = addFieldRow(section, f.caption, f.placeholder, f.keyboard);
            static_cast<Form&>(*this).*f.outlet = row.field;
            connectInfoAlert(row.info, f.infoTitle, f.infoMessage);
        }
    }
    // The fields in the table's order.
    template <class Form, class Record>
    std::vector<os::Ref<os::TextField>> fieldsOf(std::span<const ZVCalculatorField<Form, Record>> fields) const {
        std::vector<os::Ref<os::TextField>> out;
        out.reserve(fields.size());
        for (const auto& f : fields) out.push_back((static_cast<const Form&>(*this).*f.outlet).lock());
        return out;
    }
    // Each field shows its record figure in its format (see showValueInTextField).
    template <class Form, class Record>
    void showRecordInFields(const Record& record, std::span<const ZVCalculatorField<Form, Record>> fields) const {
        for (const auto& f : fields) {
            auto field = (static_cast<const Form&>(*this).*f.outlet).lock();
            if (field) showValueInTextField(field, (record.*f.value)(), formatterOf(*field));
        }
    }
    // Each field's value (see valueOfTextField) into the record.
    template <class Form, class Record>
    void readFieldsIntoRecord(Record& record, std::span<const ZVCalculatorField<Form, Record>> fields) const {
        for (const auto& f : fields)
            (record.*f.setValue)(valueOfTextField((static_cast<const Form&>(*this).*f.outlet).lock()));
    }

private:
    // The formatter of the field's format.
    const os::NumberFormatter& formatterOf(const os::TextField& field) const;

    std::shared_ptr<os::NumberFormatter> currencyFormatter_, percentFormatter_, decimalFormatter_, numberFormatter_;
    std::optional<std::string> priceStringForTab_;
    std::vector<os::Ref<os::TextField>> textFields_;
    std::weak_ptr<ZVCalculatorDelegate> delegate_;
    os::Ref<os::TextField> activeTextField_;
    os::Ref<os::Toolbar> keyboardAccessoryView_;
    os::Ref<os::BarButtonItem> previousButton_, nextButton_;
};
