#pragma once
// Stores a profile per site under a key: the user name and expiry as a dictionary in user
// defaults, the password and token in a keychain item of the same identifier. A dictionary
// stored earlier with "password" or "token" in it is moved over once when read.
#include <string>

#include "app/core/ZCUserProfile.h"

class ZCUserProfileRepository : public os::Object {
public:
    static constexpr const char* kIdmProfileKey = "quillroad.profile";
    static constexpr const char* kTwitterProfileKey = "twitter.profile";
    static constexpr const char* kFacebookProfileKey = "facebook.profile";

    // An empty profile when nothing is stored.
    os::Ref<ZCUserProfile> profileWithKey(const std::string& key) const;
    void persistProfileWithKey(const os::Ref<ZCUserProfile>& profile, const std::string& key) const;

    os::Ref<ZCUserProfile> idmProfile() const { return profileWithKey(kIdmProfileKey); }
    void persistIdmProfile(const os::Ref<ZCUserProfile>& p) const { persistProfileWithKey(p, kIdmProfileKey); }
    os::Ref<ZCUserProfile> twitterProfile() const { return profileWithKey(kTwitterProfileKey); }
    void persistTwitterProfile(const os::Ref<ZCUserProfile>& p) const { persistProfileWithKey(p, kTwitterProfileKey); }
    os::Ref<ZCUserProfile> facebookProfile() const { return profileWithKey(kFacebookProfileKey); }
    void persistFacebookProfile(const os::Ref<ZCUserProfile>& p) const {
        persistProfileWithKey(p, kFacebookProfileKey);
    }
};
