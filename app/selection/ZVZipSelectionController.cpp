/*
 * Asks for a ZIP code in a dialog laid over the application's window and runs a waiting callback
 * once the code is accepted. promptForZipIfNeeded runs the callback at once when a ZIP code is
 * already known, and otherwise stores it and shows the dialog. donePressed sends the entry to the
 * ZIP controller, whose answer leads either to showErrorMessage or to trackAndDismiss, which
 * closes the dialog and runs the callback. cancelPressed closes it and drops the callback.
 * viewDidLoad must run first, since it builds the views that the other methods use.
 */
#include "app/selection/ZVZipSelectionController.h"

#include <cmath>
#include <mutex>

#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/location/ZVZipController.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Application.h"
#include "os/ui/Layer.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace {

os::Ref<os::Label> label(const os::Rect& frame, const std::string& text, const os::Font& font) {
    auto l = os::make<os::Label>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextAlignment(os::TextAlignment::Center);
    l->setNumberOfLines(0);
    return l;
}

// Byte offset where the character before `end` starts; whole UTF-8 characters are cut, never a byte of one.
std::size_t characterStart(const std::string& text, std::size_t end) {
    // Bytes of the form 10xxxxxx continue a character, so the loop steps back until it meets
    // another kind. "12é" is four bytes: from end 4 it passes byte 3 and stops at 2, where "é"
    // starts. An end of 0 gives 0.
    while (end > 0 && (static_cast<unsigned char>(text[--end]) & 0xC0) == 0x80) {}
    return end;
}

// Byte length of the first `count` characters.
std::size_t prefixLength(const std::string& text, std::size_t count) {
    // Each round takes one leading byte and the continuation bytes after it. For "1é2" and a count
    // of 2 the result is 3 bytes; a text with fewer characters gives its full size.
    std::size_t i = 0;
    for (; i < text.size() && count > 0; --count)
        do ++i; while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80);
    return i;
}

}  // namespace

// A window showing the overlay holds it too, so without this the dialog would stay on screen after
// its controller is gone.
ZVZipSelectionController::~ZVZipSelectionController() {
    if (view) view->removeFromSuperview();
}

void ZVZipSelectionController::registerNib() {
    static std::once_flag once;
    // The builder is registered once per process but runs for each instantiation, filling the
    // outlets of the owner it is given.
    std::call_once(once, [] {
        os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) {
            // The overlay dims the whole screen; the box is centred on it (near the top on the
            // phone, where the keyboard takes the lower half).
            auto screen = os::Device::currentDevice()->screenBounds().size;
            bool tablet = os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad;
            auto root = os::make<os::View>(os::Rect(0, 0, screen.width, screen.height));
            root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
            root->setBackgroundColor(os::Color::withWhite(0, 0.45));
            // On a tablet 1024 high the box starts at (1024 - 200) / 2 = 412; on a phone it stays
            // at 90. On a width of 320 its left edge is at 25.
            double boxY = tablet ? std::round((screen.height - 200) / 2) : 90;
            auto box = os::make<os::View>(os::Rect(std::round((screen.width - 270) / 2), boxY, 270, 200));
            // The side margins flex to keep the box centred. Top and bottom flex on the tablet
            // only, so the phone's box keeps its distance from the top.
            box->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                     (tablet ? os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin : 0u));
            box->setBackgroundColor(os::Color::withWhite(1));
            root->addSubview(box);
            box->addSubview(label(os::Rect(10, 12, 250, 22), "ZIP Code Required", os::Font::boldSystemFont(16)));
            box->addSubview(label(os::Rect(10, 38, 250, 34), "Enter your ZIP code to see local prices and offers.",
                                  os::Font::systemFont(13)));
            auto field = os::make<os::TextField>(os::Rect(85, 80, 100, 32));
            field->setFont(os::Font::systemFont(18));
            field->setTextAlignment(os::TextAlignment::Center);
            field->setBorderStyle(os::TextBorderStyle::RoundedRect);
            field->setAccessibilityLabel("ZIP Code");
            box->addSubview(field);
            auto error = label(os::Rect(10, 116, 250, 20), kInvalidZipText, os::Font::systemFont(12));
            error->setTextColor(os::Color::red());
            error->setHidden(true);
            box->addSubview(error);
            // Has the same frame as the error label, so the two would overlap if both showed text.
            auto city = label(os::Rect(10, 116, 250, 20), "", os::Font::systemFont(12));
            box->addSubview(city);
            auto spinner = os::make<os::ActivityIndicatorView>(os::Rect(190, 86, 20, 20));
            // Lets startAnimating and stopAnimating alone show and hide the spinner.
            spinner->setHidesWhenStopped(true);
            box->addSubview(spinner);
            auto cancel = os::make<os::Button>(os::Rect(10, 150, 120, 40));
            cancel->setTitleForState(std::string("Cancel"), 0);
            auto done = os::make<os::Button>(os::Rect(140, 150, 120, 40));
            done->setTitleForState(std::string("Done"), 0);
            for (const auto& b : {cancel, done}) {
                b->setTitleColorForState(os::Color::fromHex(0x1A6FD0), 0);
                b->setBackgroundColor(os::Color::withWhite(0.94));
                b->layer()->setCornerRadius(6);
                box->addSubview(b);
            }
            // For an owner of another type the views are still built, but no outlets are set and
            // no button is wired.
            if (auto dialog = std::dynamic_pointer_cast<ZVZipSelectionController>(owner)) {
                dialog->view = root;
                dialog->dialogView = box;
                dialog->zipCodeTextField = field;
                dialog->errorLabel = error;
                dialog->cityStateLabel = city;
                dialog->activity = spinner;
                dialog->cancelButton = cancel;
                dialog->doneButton = done;
                // The dialog owns these controls and they own their handlers, so strong references
                // would form a cycle and the destructor would not run.
                os::Weak<ZVZipSelectionController> weak = dialog;
                field->addTarget(dialog.get(), [weak](const auto&, const auto*) {
                    if (auto d = weak.lock()) d->zipCodeTextChanged();
                }, os::ControlEventEditingChanged);
                done->addTarget(dialog.get(), [weak](const auto&, const auto*) {
                    if (auto d = weak.lock()) d->donePressed();
                }, os::ControlEventTouchUpInside);
                cancel->addTarget(dialog.get(), [weak](const auto&, const auto*) {
                    if (auto d = weak.lock()) d->cancelPressed();
                }, os::ControlEventTouchUpInside);
            }
            return std::vector<os::Ref<os::Object>>{root};
        });
    });
}

// Registration must come before the lookup, and instantiation before initView, which works on the
// outlets it fills. With no nib name set, kNibName is used.
void ZVZipSelectionController::viewDidLoad() {
    registerNib();
    if (auto nib = os::Nib::nibWithName(nibName_.value_or(kNibName))) nib->instantiateWithOwner(self<ZVZipSelectionController>());
    initView();
}

void ZVZipSelectionController::initView() {
    if (!view) return;
    view->setHidden(true);
    auto frame = view->frame();
    // Parks the hidden overlay one height below its place, from y = 0 to 568 on a screen of that
    // height. appearView counts on this offset when it shifts the overlay up by the same amount.
    frame.origin.y += frame.size.height;
    view->setFrame(frame);
    if (dialogView) {
        dialogView->layer()->setCornerRadius(10);
        dialogView->setClipsToBounds(true);
    }
}

// With a ZIP code known, the block runs before this call returns. Otherwise it waits for an
// accepted entry, and a second prompt made before then replaces it. An empty block is allowed.
void ZVZipSelectionController::promptForZipIfNeeded(std::function<void()> block) {
    auto location = ZVLocationService::sharedInstance()->currentLocation();
    if (location->zipCode()) {
        if (block) block();
        return;
    }
    zipSelectionCallback_ = std::move(block);
    appearView();
}

// The number 0 also stands for text without a number, so "0" is tested on its own. Meant for a
// single character, as zipCodeTextChanged uses it: "00" would be turned down.
bool ZVZipSelectionController::isNumeric(const std::string& text) {
    return text == "0" || os::leadingInteger64(text) != 0;
}

// Runs on each edit. Text beyond five characters is cut, so "941103" becomes "94110"; otherwise a
// last character that is not a digit is removed, so "94a" becomes "94". Both cuts fall on
// character borders, which keeps the UTF-8 text valid.
void ZVZipSelectionController::zipCodeTextChanged() {
    if (!zipCodeTextField) return;
    if (errorLabel) errorLabel->setHidden(true);
    std::string text = zipCodeTextField->text();
    if (std::size_t five = prefixLength(text, 5); five < text.size()) {
        zipCodeTextField->setText(text.substr(0, five));
    } else if (std::size_t last = characterStart(text, text.size()); !text.empty() && !isNumeric(text.substr(last))) {
        zipCodeTextField->setText(text.substr(0, last));
    }
}

void ZVZipSelectionController::donePressed() {
    if (!zipCodeTextField) return;
    std::string text = zipCodeTextField->text();
    // Counts bytes, which for digits equals characters. A wrong length is answered here without
    // asking the ZIP controller.
    if (text.size() != 5) {
        showErrorMessage(kInvalidZipText);
        return;
    }
    if (activity) activity->startAnimating();
    // The answer may come after the dialog is gone; the weak reference then lets it end without
    // effect.
    os::Weak<ZVZipSelectionController> weak = self<ZVZipSelectionController>();
    ZVZipController::sharedInstance()->validateAndSetZipWithCallback(text, [weak](std::optional<os::Error> error) {
        // The answer changes views, so it is handled on the main queue.
        os::DispatchQueue::main()->async([weak, error] {
            auto s = weak.lock();
            if (!s) return;
            if (error) {
                // Five digits the back end does not know are not a badly typed ZIP code.
                bool unknown = error->domain == ZVRegionRepository::kZipValidationDomain;
                // showErrorMessage also stops the spinner, so the failing path needs no stop of
                // its own.
                s->showErrorMessage(unknown ? kUnknownZipText : kZipNotCheckedText);
                return;
            }
            if (s->activity) s->activity->stopAnimating();
            s->trackAndDismiss();
        });
    });
}

void ZVZipSelectionController::showErrorMessage() { showErrorMessage(kInvalidZipText); }

// Leaves the typed text alone and gives the field the focus again, so the entry can be corrected
// at once.
void ZVZipSelectionController::showErrorMessage(const std::string& text) {
    if (activity) activity->stopAnimating();
    if (errorLabel) {
        errorLabel->setText(text);
        errorLabel->setHidden(false);
    }
    if (zipCodeTextField) zipCodeTextField->becomeFirstResponder();
}

void ZVZipSelectionController::cleanErrorAndEntry() {
    // Hides the message only; the typed text stays in the field.
    if (errorLabel) errorLabel->setHidden(true);
}

void ZVZipSelectionController::trackAndDismiss() {
    ZCTrackingService::sharedInstance()->setTid("zip_selection_done");
    os::Weak<ZVZipSelectionController> weak = self<ZVZipSelectionController>();
    os::DispatchQueue::main()->async([weak] {
        auto s = weak.lock();
        if (!s) return;
        s->disappearView();
        // The callback is taken out and the member cleared before the call, so a block that
        // prompts again can store a new callback without losing it. disappearView only starts its
        // animation, so the block runs while the box is still shrinking.
        auto block = std::move(s->zipSelectionCallback_);
        s->zipSelectionCallback_ = nullptr;
        if (block) block();
    });
}

void ZVZipSelectionController::cancelPressed() {
    ZCTrackingService::sharedInstance()->setTid("zip_selection_cancel");
    cleanErrorAndEntry();
    disappearView();
    // Dropped without being run, so whatever waited for a ZIP code does not go ahead.
    zipSelectionCallback_ = nullptr;
}

void ZVZipSelectionController::keyboardSlideDown() {
    if (!zipCodeTextField) return;
    // Takes the focus first so that giving it up acts on this field even if it was not being
    // edited.
    zipCodeTextField->becomeFirstResponder();
    zipCodeTextField->resignFirstResponder();
}

void ZVZipSelectionController::addViewToWindow() {
    auto app = os::Application::sharedApplication();
    // Falls back to the first window when there is no key window; with neither, the view is not
    // added.
    auto window = app ? app->keyWindow() : nullptr;
    if (!window && app && !app->windows().empty()) window = app->windows().front();
    if (window && view) window->addSubview(view);
}

void ZVZipSelectionController::removeViewFromWindow() {
    if (view) view->removeFromSuperview();
}

// Pops the box up in three stages: to 1.1 times its size in 0.2 s, to 0.9 in 0.15 s and to full
// size in 0.15 s, half a second in all. Does nothing while the views have not been built.
void ZVZipSelectionController::appearView() {
    os::Weak<ZVZipSelectionController> weak = self<ZVZipSelectionController>();
    os::DispatchQueue::main()->async([weak] {
        auto s = weak.lock();
        if (!s || !s->view || !s->dialogView) return;
        s->addViewToWindow();
        auto overlay = s->view;
        auto box = s->dialogView;
        // Cancels the offset set by initView, so the overlay covers the window. It also replaces
        // the downward shift left by an earlier disappearView.
        overlay->setTransform(os::AffineTransform::makeTranslation(0, -overlay->frame().size.height));
        // Nearly zero but not zero, since a scale of 0 has no inverse.
        box->setTransform(os::AffineTransform::makeScale(0.001, 0.001));
        os::ViewAnimation::animateWithDuration(
            0.2, 0, os::ViewAnimationOptionAllowUserInteraction,
            [overlay, box] {
                overlay->setHidden(false);
                box->setTransform(os::AffineTransform::makeScale(1.1, 1.1));
            },
            [box](bool finished) {
                // An interrupted stage ends the chain, so the next one does not start over another
                // animation.
                if (!finished) return;
                os::ViewAnimation::animateWithDuration(
                    0.15, 0, os::ViewAnimationOptionAllowUserInteraction,
                    [box] { box->setTransform(os::AffineTransform::makeScale(0.9, 0.9)); },
                    [box](bool done) {
                        if (!done) return;
                        os::ViewAnimation::animateWithDuration(0.15, 0, os::ViewAnimationOptionAllowUserInteraction,
                                                               [box] { box->setTransform(os::AffineTransform::identity()); });
                    });
            });
        // Comes right after the animation is started, not after it ends, so the field takes the
        // focus while the box is still growing.
        if (s->zipCodeTextField) s->zipCodeTextField->becomeFirstResponder();
    });
}

// Shrinks the box, then moves the overlay down and takes it out of the window. The overlay is
// captured strongly so that it outlasts the animation even if the controller does not.
void ZVZipSelectionController::disappearView() {
    if (!view || !dialogView) return;
    auto overlay = view;
    auto box = dialogView;
    os::Weak<ZVZipSelectionController> weak = self<ZVZipSelectionController>();
    os::ViewAnimation::animateWithDuration(
        0.2, 0, os::ViewAnimationOptionAllowUserInteraction,
        [box] { box->setTransform(os::AffineTransform::makeScale(0.001, 0.001)); },
        [weak, overlay](bool finished) {
            if (!finished) return;
            overlay->setTransform(os::AffineTransform::makeTranslation(0, overlay->frame().size.height));
            // With the controller gone, the overlay is removed directly.
            if (auto s = weak.lock()) s->removeViewFromWindow();
            else overlay->removeFromSuperview();
        });
}
