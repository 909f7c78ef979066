#pragma once
// Shortens a long web address through the link-shortening service, synchronously. The service's
// endpoint and access token are application settings ("Link Shortener Endpoint",
// "Link Shortener Access Token"); the token is never logged. Every failure gives the long
// address back, so a share never fails on the shortener's account.

#include <string>
#include <string_view>

#include "os/base/Object.h"

class ZCBitlyShortener : public os::Object {
public:
    static os::Ref<ZCBitlyShortener> sharedInstance();

    // Blocks for the whole exchange. The service's 2xx body, trimmed of white space at both
    // ends; the long address itself on any other status, a transport failure, a body that is not
    // UTF-8 or is blank, or missing settings.
    std::string shortenURL(std::string_view longURL) const;

    // "<endpoint>/v3/shorten?access_token=<token>&longUrl=<escaped>&format=txt"; only ASCII
    // letters and digits of the long address stay unescaped.
    static std::string requestURLText(std::string_view endpoint, std::string_view token, std::string_view longURL);
};
