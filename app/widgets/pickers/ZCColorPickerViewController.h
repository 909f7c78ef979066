#pragma once
// A 126 x 63 grid of colour swatches, six to a row; a tapped swatch's colour goes to the delegate.
#include <memory>
#include <vector>

#include "app/widgets/pickers/ZCColorPickerViewControllerDelegate.h"
#include "os/ui/ViewController.h"

class ZCColorPickerViewController : public os::ViewController {
public:
    const std::vector<os::Color>& colors() const { return colors_; }
    // Stored; the grid is rebuilt when the view loads again.
    void setColors(std::vector<os::Color> colors) { colors_ = std::move(colors); }
    std::shared_ptr<ZCColorPickerViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCColorPickerViewControllerDelegate>& d) { delegate_ = d; }

    void loadView() override;
    void buildButtons();
    void colorButtonTapped(const os::Ref<os::View>& button);

private:
    std::vector<os::Color> colors_;
    std::weak_ptr<ZCColorPickerViewControllerDelegate> delegate_;
};
