/*
 * Holds the strings that link test registration, recipe assignment and feature queries; recipes
 * are compared exactly, so case matters.
 */
#pragma once
// Names of every A/B campaign and recipe.
class ABTestConstants {
public:
    static constexpr const char* Control = "Control";
    static constexpr const char* CampaignPriceUnlock = "price_unlock";
    static constexpr const char* PriceUnlockRecipeA = "placebo";
    static constexpr const char* PriceUnlockRecipeB = "new_price_unlock";
    // The campaign and its first recipe share this text, so a value alone does not tell which is
    // meant.
    static constexpr const char* CampaignAdFree = "ad_free";
    static constexpr const char* AdFreeRecipeAdFree = "ad_free";
    static constexpr const char* AdFreeRecipeMoreAds = "more_ads";
    static constexpr const char* CampaignInAppMessaging = "in_app_msg_campaign";
    static constexpr const char* InAppMessagingRecipe = "in_app_message";
};
