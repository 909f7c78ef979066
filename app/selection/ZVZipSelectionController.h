#pragma once
// The ZIP dialog placed over the key window: asks for a five-digit ZIP code when none is known,
// validates it through the ZIP controller and then runs the caller's block once. Its views come
// from the nib "ZVZipSelectionController".

#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCZipMessages.h"
#include "app/vehicles/location/ZVZipSelectionPrompt.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/TextField.h"
#include "os/ui/View.h"

class ZVZipSelectionController : public os::Object, public ZVZipSelectionPrompt {
public:
    static constexpr const char* kNibName = "ZVZipSelectionController";
    using Block = std::function<void()>;

    ZVZipSelectionController() = default;
    ~ZVZipSelectionController() override;
    // Registers the nib (once).
    static void registerNib();

    const std::optional<std::string>& nibName() const { return nibName_; }
    void setNibName(std::optional<std::string> name) { nibName_ = std::move(name); }
    // Loads the nib named nibName() with this dialog as owner, then initView().
    void viewDidLoad();
    void initView();

    void promptForZipIfNeeded(std::function<void()> block) override;
    void zipCodeTextChanged();
    void donePressed();
    void cancelPressed();
    void keyboardSlideDown();
    void appearView();
    void disappearView();
    static bool isNumeric(const std::string& text);
    void showErrorMessage();
    void showErrorMessage(const std::string& text);
    static constexpr const char* kInvalidZipText = zczip::kMalformedMessage;
    static constexpr const char* kUnknownZipText = zczip::kNotFoundMessage;
    static constexpr const char* kZipNotCheckedText = zczip::kNotCheckedMessage;
    void cleanErrorAndEntry();
    void trackAndDismiss();

    // Outlets, set while the nib is loaded.
    os::Ref<os::View> view, dialogView;
    os::Ref<os::ActivityIndicatorView> activity;
    os::Ref<os::Label> errorLabel, cityStateLabel;
    os::Ref<os::TextField> zipCodeTextField;
    os::Ref<os::Button> cancelButton, doneButton;
    const Block& zipSelectionCallback() const { return zipSelectionCallback_; }

    std::string className() const override { return "ZVZipSelectionController"; }

private:
    void addViewToWindow();
    void removeViewFromWindow();

    std::optional<std::string> nibName_;
    Block zipSelectionCallback_;
};
