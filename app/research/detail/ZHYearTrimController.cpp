#include "app/research/detail/ZHYearTrimController.h"

#include "app/finder/model/ZHYearTrimResult.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"

void ZHYearTrimController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 400, 120));
    root->setBackgroundColor(os::Color::white());
    auto summary = os::make<os::Label>(os::Rect(12, 8, 376, 60));
    summary->setNumberOfLines(2);
    summary->setFont(os::Font::systemFont(15));
    root->addSubview(summary);
    summaryLabel_ = summary;
    auto done = os::make<os::Button>(os::Rect(300, 76, 88, 36));
    done->setTitleForState("Done", os::ControlStateNormal);
    done->setAccessibilityLabel("Done");
    os::Weak<ZHYearTrimController> weak = self<ZHYearTrimController>();
    done->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->donePressed();
    }, os::ControlEventTouchUpInside);
    root->addSubview(done);
    setView(root);
}

void ZHYearTrimController::viewDidLoad() {
    ZHViewController::viewDidLoad();
    auto label = summaryLabel();
    if (!label) return;
    auto year = result_ ? result_->selectedYear() : nullptr;
    auto trim = result_ ? result_->selectedTrim() : nullptr;
    std::string text;
    if (year && year->year()) text = std::to_string(*year->year());
    if (trim && trim->name()) text += (text.empty() ? "" : " ") + *trim->name();
    label->setText(text);
}

void ZHYearTrimController::donePressed() {
    if (auto d = delegate()) d->yearTrimControllerWasDismissed(*this);
}

void ZHYearTrimController::registerScene(const std::string& storyboard) {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHYearTrimController>(); };
    scene.view = [](os::ViewController& c) { static_cast<ZHYearTrimController&>(c).buildView(); };
    os::Storyboard::registerScene(storyboard, "YearTrim", std::move(scene));
}
