#pragma once
// One tracking event: page name, event type (a shared constant), creation time, the control that
// led to the page, the vehicle or listing concerned and extra parameters. Screens hand it to the
// tracking service and do not change it afterwards; the service changes the page name and tid on
// its own queue.
#include <memory>
#include <optional>
#include <string>

#include "app/core/ZCTid.h"
#include "app/tracking/ZCTrackedInventory.h"
#include "app/tracking/ZCTrackedStyle.h"
#include "app/tracking/ZCTrackedVehicle.h"
#include "app/tracking/ZCTrackingName.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

// Page-name markers.
inline const ZCTrackingName kNextPage = ZCTrackingName::constant("kNextPage");
inline const ZCTrackingName kAnyPage = ZCTrackingName::constant("kAnyPage");

// Event types, compared by identity: senders pass these constants themselves.
inline const ZCTrackingName kEventTypeWtfExperiment = ZCTrackingName::constant("wtf_experiment");
inline const ZCTrackingName kEventTypeCheckUncheck = ZCTrackingName::constant("check_uncheck");
inline const ZCTrackingName kEventTypeContactLiveHelp = ZCTrackingName::constant("contact_live_help");
inline const ZCTrackingName kEventTypeDial = ZCTrackingName::constant("dial");
inline const ZCTrackingName kEventTypeEmailSent = ZCTrackingName::constant("email_sent");
inline const ZCTrackingName kEventTypeEmailCancel = ZCTrackingName::constant("email_cancel");
inline const ZCTrackingName kEventTypeLinkClick = ZCTrackingName::constant("link_click");
inline const ZCTrackingName kEventTypeLinkImpression = ZCTrackingName::constant("link_impression");
inline const ZCTrackingName kEventTypeList = ZCTrackingName::constant("list");
inline const ZCTrackingName kEventTypeLocationAuthStatus = ZCTrackingName::constant("location_auth_status");
inline const ZCTrackingName kEventTypePageEnter = ZCTrackingName::constant("page_enter");
inline const ZCTrackingName kEventTypePaginate = ZCTrackingName::constant("paginate");
inline const ZCTrackingName kEventTypeSave = ZCTrackingName::constant("save");
inline const ZCTrackingName kEventTypeSearch = ZCTrackingName::constant("search");
inline const ZCTrackingName kEventTypeSort = ZCTrackingName::constant("sort");
inline const ZCTrackingName kEventTypeSubmit = ZCTrackingName::constant("submit");
inline const ZCTrackingName kEventTypeSwipe = ZCTrackingName::constant("swipe");
inline const ZCTrackingName kEventTypeTapstreamConv = ZCTrackingName::constant("tapstream_conv");
inline const ZCTrackingName kEventTypeTextMessageCancel = ZCTrackingName::constant("text_message_cancel");
inline const ZCTrackingName kEventTypeTextMessageSubmit = ZCTrackingName::constant("text_message_submit");
inline const ZCTrackingName kEventTypeUnsave = ZCTrackingName::constant("unsave");
inline const ZCTrackingName kEventTypeUserLogin = ZCTrackingName::constant("user_login");
inline const ZCTrackingName kEventTypeUserNotification = ZCTrackingName::constant("user_notification");
inline const ZCTrackingName kEventTypeUserSelection = ZCTrackingName::constant("user_selection");
// The feedback prompt's event.
inline const ZCTrackingName kEventTypeUserFeedbackSolicitation = ZCTrackingName::constant("user_feedback_solicitation");

class ZCTrackingEvent : public os::Object {
public:
    using Name = ZCTrackingName;

    // Sets the page name, the type, the extra parameters, the timestamp (now) and the listing.
    ZCTrackingEvent(Name pageName, Name eventType, std::shared_ptr<const ZCTrackedInventory> inventory,
                    std::optional<os::Dictionary> extraParams);
    static os::Ref<ZCTrackingEvent> eventWithPageNameEventTypeVehicleInventoryExtraParams(
        Name pageName, Name eventType, std::shared_ptr<const ZCTrackedVehicle> vehicle,
        std::shared_ptr<const ZCTrackedInventory> inventory, std::optional<os::Dictionary> extraParams);
    // The vehicle is the style's own, else one built from a tablet-era style, else none.
    static os::Ref<ZCTrackingEvent> eventWithPageNameEventTypeStyleInventoryExtraParams(
        Name pageName, Name eventType, const std::shared_ptr<const ZCTrackedStyle>& style,
        std::shared_ptr<const ZCTrackedInventory> inventory, std::optional<os::Dictionary> extraParams);

    const Name& pageName() const { return pageName_; }
    void setPageName(Name name) { pageName_ = std::move(name); }
    const Name& eventType() const { return eventType_; }
    void setEventType(Name type) { eventType_ = std::move(type); }
    // Milliseconds since 1970 as a whole number ("%0.0f").
    const std::string& timestamp() const { return timestamp_; }
    void setTimestamp(std::string timestamp) { timestamp_ = std::move(timestamp); }
    const os::Ref<ZCTid>& tid() const { return tid_; }
    void setTid(os::Ref<ZCTid> tid) { tid_ = std::move(tid); }
    const std::shared_ptr<const ZCTrackedVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(std::shared_ptr<const ZCTrackedVehicle> v) { vehicle_ = std::move(v); }
    const std::shared_ptr<const ZCTrackedInventory>& inventory() const { return inventory_; }
    void setInventory(std::shared_ptr<const ZCTrackedInventory> i) { inventory_ = std::move(i); }
    const std::optional<os::Dictionary>& extraParams() const { return extraParams_; }
    void setExtraParams(std::optional<os::Dictionary> p) { extraParams_ = std::move(p); }

    // Five lines: "Pagename: ", "Type: ", "Vehicle: ", " Inventory: ", " Extra Params: ".
    std::string description() const override;

private:
    Name pageName_;
    Name eventType_;
    std::string timestamp_;
    os::Ref<ZCTid> tid_;
    std::shared_ptr<const ZCTrackedVehicle> vehicle_;
    std::shared_ptr<const ZCTrackedInventory> inventory_;
    std::optional<os::Dictionary> extraParams_;
};
