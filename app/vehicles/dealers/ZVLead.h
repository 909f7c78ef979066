/*
 * Holds the contact details, the listing and an optional banner code for one submission, all fixed
 * at construction by const members. The certificate address starts out empty and is the one value
 * that can be set later. The lead shares the inventory object through a counted reference, so the
 * listing lives at least as long as the lead.
 */
#pragma once
// One request to a dealer about a listing, as the shopper filled it in; in memory for one
// submission. Only the certificate address changes after creation.
#include <optional>
#include <string>

#include "app/vehicles/listings/ZVVehicleInventory.h"

class ZVLead : public os::Object {
public:
    // Arguments are taken by value and moved into place, so a caller that moves its strings in
    // avoids a copy. Nothing is checked here: empty texts and a null inventory are accepted.
    ZVLead(os::Ref<ZVVehicleInventory> inventory, std::string firstName, std::string lastName, std::string email,
           std::string phone, std::optional<std::string> bannerCode)
        : firstName_(std::move(firstName)), lastName_(std::move(lastName)), email_(std::move(email)),
          phoneNumber_(std::move(phone)), bannerCode_(std::move(bannerCode)), inventory_(std::move(inventory)) {}
    static os::Ref<ZVLead> leadWithInventoryFirstNameLastNameEmailPhoneBannerCode(
        os::Ref<ZVVehicleInventory> inventory, std::string firstName, std::string lastName, std::string email,
        std::string phone, std::optional<std::string> bannerCode) {
        return os::make<ZVLead>(std::move(inventory), std::move(firstName), std::move(lastName), std::move(email),
                                std::move(phone), std::move(bannerCode));
    }

    const std::string& firstName() const { return firstName_; }
    const std::string& lastName() const { return lastName_; }
    const std::string& email() const { return email_; }
    const std::string& phoneNumber() const { return phoneNumber_; }
    const std::optional<std::string>& bannerCode() const { return bannerCode_; }
    const std::optional<std::string>& dealAnchorCertificateURL() const { return dealAnchorCertificateURL_; }
    // Passing nullopt removes an address set earlier.
    void setDealAnchorCertificateURL(std::optional<std::string> url) { dealAnchorCertificateURL_ = std::move(url); }
    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }

    // Names, e-mail and phone stay out of descriptions (they reach logs).
    std::string description() const override { return "<ZVLead: " + (inventory_ ? inventory_->description() : "") + ">"; }
    std::string className() const override { return "ZVLead"; }

private:
    // Const members also rule out assigning one lead to another.
    const std::string firstName_, lastName_, email_, phoneNumber_;
    const std::optional<std::string> bannerCode_;
    std::optional<std::string> dealAnchorCertificateURL_;
    const os::Ref<ZVVehicleInventory> inventory_;
};
