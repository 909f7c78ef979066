/*
 * Keeps the account's saved listings in a map by listing id and changes that map only after the
 * back end has answered. Adds, removals and fetches go out through ZCRemoteUserSession, whose
 * callbacks may come on another thread; each callback reads the reply into items there and moves
 * to the main thread before it touches the map. A fetch merges the reply into the map, or replaces
 * it on a full refresh, and its finish time becomes the starting point of the next incremental
 * fetch. A removal of an unknown id runs such a fetch first.
 */
#include "app/vehicles/account/ZCRemoteUserInventory.h"

#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"

#include <algorithm>

namespace {

// Runs the block inline when already on the main thread, so a completion can run before the call
// that was given it returns. From another thread the block is queued.
void onMain(std::function<void()> block) {
    if (os::DispatchQueue::isMainThread()) block();
    else os::DispatchQueue::main()->async(std::move(block));
}

// Reply elements read as items, in reply order.
std::vector<os::Ref<ZCRemoteUserInventoryItem>> itemsOf(const os::Array& reply) {
    std::vector<os::Ref<ZCRemoteUserInventoryItem>> items;
    for (const os::Value& element : reply)
        if (element.isDictionary()) items.push_back(os::make<ZCRemoteUserInventoryItem>(element));
    return items;
}

}  // namespace

os::Ref<ZCRemoteUserInventory> ZCRemoteUserInventory::sharedInstance() {
    return os::sharedSingleton<ZCRemoteUserInventory>();
}

// The map sorts by id as text, so the list comes in that order and not in reply order: "10" stands
// before "9".
std::vector<os::Ref<ZCRemoteUserInventoryItem>> ZCRemoteUserInventory::savedInventory() const {
    std::vector<os::Ref<ZCRemoteUserInventoryItem>> items;
    for (const auto& [id, item] : savedItems_) items.push_back(item);
    return items;
}

// Shared path of both add methods. The map changes only on a successful reply that is an array;
// any other outcome reports false with no reply and leaves the map as it was.
void ZCRemoteUserInventory::sendAdd(const std::vector<os::Ref<ZVVehicleInventory>>& listings, bool keepDeleted,
                                    AddCompletion completion) {
    auto body = os::JSONWriter::write(os::Value(ZVVehicleInventoryAssembler::sharedInstance()->buildInventoryItemsJson(listings)));
    if (!body) {
        os::log(os::LogLevel::Error, "Error deserializing json " + body.error().description());
        onMain([completion] {
            if (completion) completion(false, std::nullopt);
        });
        return;
    }
    const std::string& text = body.value();
    // The callback holds a strong reference, so the inventory outlives the request.
    auto self = this->self<ZCRemoteUserInventory>();
    ZCRemoteUserSession::userSessionAddNewInventoryCompletion(
        os::Data(text.begin(), text.end()), [self, keepDeleted, completion](bool success, std::optional<os::Value> reply) {
            const os::Array* array = reply ? reply->array() : nullptr;
            if (!success || !array) {
                onMain([completion] {
                    if (completion) completion(false, std::nullopt);
                });
                return;
            }
            auto items = itemsOf(*array);
            // The reply belongs to the callback and is gone once that returns, so the array is
            // copied into the block that runs later.
            onMain([self, keepDeleted, completion, items, replyArray = *array] {
                for (const auto& item : items) {
                    // An item without a listing id has no key and cannot be stored. It still
                    // reaches the completion, which gets the whole reply array.
                    if (!item->inventoryId || (item->deleted && !keepDeleted)) continue;
                    self->savedItems_[*item->inventoryId] = item;
                }
                if (completion) completion(true, replyArray);
            });
        });
}

void ZCRemoteUserInventory::addInventoryItemCompletion(const os::Ref<ZVVehicleInventory>& listing, AddCompletion completion) {
    sendAdd({listing}, true, std::move(completion));
}

void ZCRemoteUserInventory::addInventoryItemsCompletion(const std::vector<os::Ref<ZVVehicleInventory>>& listings,
                                                        Completion completion) {
    // The reply is dropped here, as callers of the bulk add learn only whether it worked.
    sendAdd(listings, false, [completion](bool success, std::optional<os::Array>) {
        if (completion) completion(success);
    });
}

// Works on the map as it stands and never fetches, which keeps removeInventoryItemCompletion from
// looping when the id is still unknown after its fetch. Must be entered on the main thread, since
// it reads the map and may call the completion directly.
void ZCRemoteUserInventory::removeKnown(const std::string& inventoryId, Completion completion) {
    auto found = savedItems_.find(inventoryId);
    if (found == savedItems_.end()) {
        if (completion) completion(true);
        return;
    }
    // The back end removes by its own item id, not by the listing id. Without one no request can
    // be made, so the removal fails and the item stays.
    auto itemId = found->second->itemId;
    if (!itemId || itemId->empty()) {
        if (completion) completion(false);
        return;
    }
    auto self = this->self<ZCRemoteUserInventory>();
    ZCRemoteUserSession::userSessionRemoveSingleInventoryCompletion(
        *itemId, [self, inventoryId, completion](bool success, std::optional<os::Value>) {
            onMain([self, inventoryId, completion, success] {
                // Erased only after the back end confirms, so a failed request leaves the listing
                // in the map.
                if (success) self->savedItems_.erase(inventoryId);
                if (completion) completion(success);
            });
        });
}

void ZCRemoteUserInventory::removeInventoryItemCompletion(const std::string& inventoryId, Completion completion) {
    if (savedItems_.count(inventoryId)) {
        removeKnown(inventoryId, std::move(completion));
        return;
    }
    auto self = this->self<ZCRemoteUserInventory>();
    getSavedInventoryCompletion(0, [self, inventoryId, completion](bool fetched, std::vector<os::Ref<ZCRemoteUserInventoryItem>>) {
        // After a failed fetch the absence of the id proves nothing, so this reports failure and
        // not an already completed removal.
        if (!fetched) {
            if (completion) completion(false);
            return;
        }
        self->removeKnown(inventoryId, completion);
    });
}

void ZCRemoteUserInventory::getSavedInventoryCompletion(int fullRefresh, FetchCompletion completion) {
    // No date asks for the whole list. That is the case for a full refresh and also for the first
    // incremental fetch, when no fetch has succeeded yet.
    std::optional<os::Date> since = fullRefresh ? std::nullopt : lastFetchedDate_;
    auto self = this->self<ZCRemoteUserInventory>();
    ZCRemoteUserSession::userSessionGetSavedInventorySinceDateShowDeleted(
        [self, fullRefresh, completion](bool success, std::optional<os::Value> reply) {
            const os::Array* array = reply ? reply->array() : nullptr;
            // Reads the map when called, not when created, so it has to run on the main thread
            // after the merge. On failure it hands over the unchanged items.
            auto finish = [self, completion](bool ok) {
                if (completion) completion(ok, self->savedInventory());
            };
            if (!success || !array) {
                onMain([finish] { finish(false); });
                return;
            }
            auto items = itemsOf(*array);
            onMain([self, fullRefresh, items, finish] {
                // Copied before the clear, so that after a full refresh only ids that were unknown
                // earlier count as added.
                auto before = self->savedItems_;
                auto& target = self->savedItems_;
                if (fullRefresh) target.clear();
                std::vector<std::string> removals;
                long added = 0;
                // Walks the reply backwards, so the element nearest its start decides when an id
                // occurs twice. With A live then A deleted, the deletion is noted first and the
                // live item cancels it, so A stays. With A deleted then A live, A is stored and
                // then erased below.
                for (auto it = items.rbegin(); it != items.rend(); ++it) {
                    const auto& item = *it;
                    if (!item->inventoryId) continue;
                    const std::string& id = *item->inventoryId;
                    if (item->deleted) {
                        removals.push_back(id);
                        continue;
                    }
                    if (!before.count(id) && !target.count(id)) ++added;
                    target[id] = item;
                    removals.erase(std::remove(removals.begin(), removals.end(), id), removals.end());
                }
                // Deletions wait until the loop ends, because a live element met later in the walk
                // can still cancel them.
                for (const auto& id : removals) target.erase(id);
                if (added > 0) {
                    os::Dictionary info{{fullRefresh == 1 ? "all_saved" : "new_saved", static_cast<std::int64_t>(added)}};
                    // Queued even though this already runs on the main thread, so observers are
                    // told after the completion has run and the map is up to date.
                    os::DispatchQueue::main()->async([info] {
                        os::NotificationCenter::defaultCenter()->post(kInventorySavedNotification, nullptr, info);
                    });
                }
                self->lastFetchedDate_ = os::Date{os::Clock::now()};
                finish(true);
            });
        },
        since, fullRefresh == 0);
}
