/*
 * Registers the ads URL-protocol class; call_once makes simultaneous first calls register it once.
 */
#include "kits/ads/AdURLProtocol.h"

#include <mutex>

#include "os/net/URLProtocol.h"

namespace os::kit {

void AdURLProtocol::registerOnce() {
    static std::once_flag once;
    std::call_once(once, [] { URLProtocol::registerClass<AdURLProtocol>(); });
}

}  // namespace os::kit
