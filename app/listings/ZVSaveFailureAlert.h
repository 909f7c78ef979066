#pragma once
// Tells the shopper, on either device, when a save or unsave did not reach the account: the
// repository has undone it (the listing reads "Save" again, or stays saved) and announced the
// undo; this shows why. One alert at a time, however many undos arrive together.

namespace os {
class NotificationCenter;
}

namespace zvlistings {

constexpr const char* kNotSavedTitle = "Not Saved";
constexpr const char* kNotSavedMessage = "The vehicle could not be saved. Please try again.";
constexpr const char* kNotRemovedTitle = "Still Saved";
constexpr const char* kNotRemovedMessage = "The vehicle could not be removed from your saved vehicles. Please try again.";

// Observes the repository's saved and unsaved notices on the centre.
void observeSaveFailures(os::NotificationCenter& center);

}  // namespace zvlistings
