#pragma once
// The phone screen of the editors' review of a vehicle: photo and name, the letter grade in a
// coloured box, and the review's sections as a styled page in a web view. A review not yet on
// the vehicle is loaded through the reviews repository.
#include <string>

#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class ImageView;
class Label;
class View;
class WebView;
}  // namespace os

class ZVEditorialReviewController : public os::ViewController, public os::ScrollViewDelegate, public ZVVehicleHolder {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "EditorialReviewController";
    static constexpr const char* kStyleSheet =
        "body {font-family: \"HelveticaNeue\"; font-size: 13px; color: #565859; padding-left: 14px; margin-left: 0px; } "
        "h3{font-family: \"Helvetica\"; font-size: 17px; color:#999999; margin-top: 10px; margin-bottom: 0px; "
        "padding-top: 0px; } p {margin-top: 5px; margin-bottom: 0px; padding-top: 0px; line-height: 20px} a {color: "
        "#565859; text-decoration: none}";
    static constexpr double kContentTop = 235;
    static constexpr double kBottomInset = 50;
    static void registerScene();

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) override { vehicle_ = std::move(v); }

    os::Ref<os::Label> vehicleModelName() const { return vehicleModelName_.lock(); }
    os::Ref<os::ImageView> vehicleView() const { return vehicleView_.lock(); }
    os::Ref<os::Label> gradeLabel() const { return gradeLabel_.lock(); }
    os::Ref<os::View> gradeBox() const { return gradeBox_.lock(); }
    os::Ref<os::Label> gradeDetailLabel() const { return gradeDetailLabel_.lock(); }
    os::Ref<os::WebView> webView() const { return webView_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    os::Ref<os::Label> noContentLabel() const { return noContentLabel_.lock(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void syncUI();
    void configureReviews();
    void loadEditorialReviews();
    std::string editorialContentSummary() const;
    // Appends "<h3>title</h3><p>text</p>" for a text of at least one character; the text is
    // cleaned of scripts and script addresses first, the title escaped.
    static void addParagraphWithTitleToStyledHtml(const std::optional<std::string>& text, const std::string& title,
                                                  std::string& html);
    static std::string applyEditorialStylingToString(const std::string& body);
    void scrollViewWillBeginDragging(os::ScrollView&) override;
    void trackScreen();
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }

    std::string className() const override { return "ZVEditorialReviewController"; }

private:
    void buildView();

    os::Ref<ZVVehicle> vehicle_;
    os::Weak<os::Label> vehicleModelName_, gradeLabel_, gradeDetailLabel_, noContentLabel_;
    os::Weak<os::ImageView> vehicleView_;
    os::Weak<os::View> gradeBox_;
    os::Weak<os::WebView> webView_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
};
