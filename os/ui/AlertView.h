#pragma once
// Alerts: a title, a message and buttons. Cancel (when given) is button 0 and the others follow
// from 1; addButtonWithTitle appends. A user's press sends clicked-button to the weak delegate,
// then will-dismiss, closes the alert, then did-dismiss. dismissWithClickedButtonIndex (from code)
// runs the same will/did-dismiss calls without clicked-button. An alert shown while another is up
// waits its turn.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/View.h"

namespace os {

class AlertView;
class Label;
class Button;
class TextField;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, long buttonIndex) { (void)buttonIndex; }
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, long buttonIndex) { (void)buttonIndex; }
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, long buttonIndex) { (void)buttonIndex; }
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertView : public View {
public:
    AlertView();
    AlertView(std::optional<std::string> title, std::optional<std::string> message,
              const std::shared_ptr<AlertViewDelegate>& delegate, std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    std::optional<std::string> title() const { return title_; }
    void setTitle(std::optional<std::string> t);
    std::optional<std::string> message() const { return message_; }
    void setMessage(std::optional<std::string> m);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AlertViewDelegate>& d) { delegate_ = d; }
    // Runs after the delegate's did-dismiss (for callers that prefer a block).
    void setDismissHandler(std::function<void(AlertView&, long)> h) { handler_ = std::move(h); }

    long addButtonWithTitle(const std::string& title);  // returns its index
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    // "" for an index out of range.
    std::string buttonTitleAtIndex(long index) const;
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    long cancelButtonIndex() const { return cancelIndex_; }  // -1: none
    void setCancelButtonIndex(long i) { cancelIndex_ = i; }
    long firstOtherButtonIndex() const;  // -1: none

    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle s);
    // The input fields of the style (nullptr when the style has none at that index).
    Ref<TextField> textFieldAtIndex(long index) const;

    // Shows it (or queues it behind the alert on screen).
    virtual void show();
    bool isVisible() const { return visible_; }
    bool isQueued() const;
    // A user's press: clicked, will-dismiss, close, did-dismiss. Out-of-range indexes are ignored.
    void pressButtonAtIndex(long index);
    bool pressButtonWithTitle(const std::string& title);
    void dismissWithClickedButtonIndex(long index, bool animated);

    // Alerts on screen and waiting, oldest first.
    static std::vector<Ref<AlertView>> visibleAlerts();
    static std::vector<Ref<AlertView>> queuedAlerts();
    static void resetAll();  // tests: drops every alert without delegate calls

    void layoutSubviews() override;
    std::string accessibilityLabel() const override;

protected:
    // Subclasses may add fields of their own to the panel.
    Ref<View> panel();

private:
    void build();
    void present();
    void rebuild();
    void close(long index, bool animated);

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::function<void(AlertView&, long)> handler_;
    std::vector<std::string> buttons_;
    long cancelIndex_ = -1;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<Ref<TextField>> fields_;
    bool visible_ = false;
    bool dismissing_ = false;
    Ref<View> panel_;
    Ref<Label> titleLabel_;
    Ref<Label> messageLabel_;
    std::vector<Ref<Button>> buttonViews_;
};

}  // namespace os
