/*
 * Builds the sheet's view in code and reports the user's choice. loadView lays out a preview of
 * the items and one button per activity plus Cancel, and each button ends in
 * finishWithActivityType. That method marks the sheet finished, dismisses it and then calls the
 * completion handler.
 */
#include "os/ui/ActivityViewController.h"

#include "os/device/Pasteboard.h"
#include "os/gfx/Font.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"

namespace os {

ActivityViewController::ActivityViewController(std::vector<std::string> activityItems)
    : items_(std::move(activityItems)) {}

const std::vector<std::pair<std::string, std::string>>& ActivityViewController::activities() {
    static const std::vector<std::pair<std::string, std::string>> list{
        {"Message", kActivityTypeMessage}, {"Mail", kActivityTypeMail}, {"Copy", kActivityTypeCopyToPasteboard}};
    return list;
}

void ActivityViewController::loadView() {
    auto root = make<View>(Rect(0, 0, 320, 568));
    root->setBackgroundColor(Color::withRGBA(0, 0, 0, 0.4));
    double W = root->bounds().size.width, H = root->bounds().size.height;
    double rowHeight = 50;
    // Three activities and Cancel make four rows of 50, plus 70 above them for the preview, so the
    // panel is 270 high and starts at 568 - 270 - 8 = 290.
    double panelHeight = rowHeight * static_cast<double>(activities().size() + 1) + 70;
    auto panel = make<View>(Rect(8, H - panelHeight - 8, W - 16, panelHeight));
    panel->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    panel->setBackgroundColor(Color::fromRGB255(247, 247, 247));
    auto preview = make<Label>(Rect(12, 8, W - 40, 54));
    std::string text;
    // The space goes in just when there is text already, so there is none at the front.
    for (const auto& item : items_) text += (text.empty() ? "" : " ") + item;
    preview->setText(text);
    preview->setNumberOfLines(3);
    preview->setFont(Font::systemFont(12));
    preview->setTextColor(Color::fromRGB255(102, 102, 102));
    panel->addSubview(preview);
    // The controller owns the view that holds the buttons, so a strong pointer in their actions
    // would form a cycle and keep the sheet alive for good.
    std::weak_ptr<ActivityViewController> weak = self<ActivityViewController>();
    double y = 70;
    auto addRow = [&](const std::string& title, std::optional<std::string> type) {
        auto button = make<Button>(Rect(0, y, W - 16, rowHeight));
        button->setTitleForState(title, ControlStateNormal);
        button->setTitleColorForState(Color::fromRGB255(0, 122, 255), ControlStateNormal);
        button->titleLabel()->setFont(type ? Font::systemFont(18) : Font::boldSystemFont(18));
        button->setAutoresizingMask(AutoresizingFlexibleWidth);
        button->addTarget(
            this,
            [weak, type](const Ref<Control>&, const Event*) {
                auto sheet = weak.lock();
                if (!sheet) return;
                if (type && *type == kActivityTypeCopyToPasteboard) {
                    std::string all;
                    for (const auto& item : sheet->items_) all += item;
                    Pasteboard::generalPasteboard()->setString(all);
                }
                sheet->finishWithActivityType(type, type.has_value());
            },
            ControlEventTouchUpInside);
        panel->addSubview(button);
        y += rowHeight;
    };
    for (const auto& [title, type] : activities()) addRow(title, type);
    addRow("Cancel", std::nullopt);
    root->addSubview(panel);
    setView(root);
}

void ActivityViewController::finishWithActivityType(std::optional<std::string> activityType, bool completed) {
    if (finished_) return;
    // Set before the dismissal and the handler, so a call made from either returns at the top.
    finished_ = true;
    // The handler is moved to a local before the dismissal, so it can still be called if
    // dismissing drops the last reference to this controller, and it is released after its one
    // run.
    auto handler = std::move(completion_);
    completion_ = nullptr;
    if (auto presenter = presentingViewController())
        presenter->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
    if (handler) handler(std::move(activityType), completed);
}

}  // namespace os
