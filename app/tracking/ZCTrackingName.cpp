/*
 * Keeps the returned reference valid for none through a static string.
 */
#include "app/tracking/ZCTrackingName.h"

const std::string& ZCTrackingName::text() const {
    static const std::string null("(null)");
    return text_ ? *text_ : null;
}
