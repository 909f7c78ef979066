#pragma once
// The year/trim picker under the style-detail screen's top bar: the years and trims of the style's
// model, the chosen one marked; Done hands the result back to the delegate.
#include "app/research/detail/ZHViewController.h"
#include "app/research/detail/ZHYearTrimControllerDelegate.h"

class ZHYearTrimResult;
namespace os {
class Button;
class Label;
}  // namespace os

class ZHYearTrimController : public ZHViewController {
public:
    std::shared_ptr<ZHYearTrimControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHYearTrimControllerDelegate>& d) { delegate_ = d; }
    const os::Ref<ZHYearTrimResult>& yearTrimResult() const { return result_; }
    void setYearTrimResult(os::Ref<ZHYearTrimResult> r) { result_ = std::move(r); }
    os::Ref<os::Label> summaryLabel() const { return summaryLabel_.lock(); }

    void donePressed();
    void viewDidLoad() override;
    void buildView();
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHYearTrimController"; }

private:
    std::weak_ptr<ZHYearTrimControllerDelegate> delegate_;
    os::Ref<ZHYearTrimResult> result_;
    os::Weak<os::Label> summaryLabel_;
};
