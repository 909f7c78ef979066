#pragma once
// What a dealer pin shows and carries: its icon, the balloon to open, the balloon's values
// ("dealerName", "dealerNumReviews", "dealerSalesRating", "dealer") and the position.
#include <functional>
#include <optional>
#include <string>

#include "os/base/Value.h"
#include "os/device/Coordinate.h"
#include "os/ui/AnnotationView.h"

class CalloutAnnotation;

class Content : public os::Object {
public:
    using CalloutMaker = std::function<os::Ref<os::AnnotationView>(const os::Ref<CalloutAnnotation>&)>;

    std::optional<std::string> iconURL;
    // The balloon's class: its name (the reuse identifier) and how to make one.
    std::string calloutViewClassName;
    CalloutMaker calloutView;
    os::Dictionary values;
    os::Coordinate coordinate;

    std::string className() const override { return "Content"; }
};
