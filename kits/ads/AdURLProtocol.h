#pragma once
// The ads kit's URL-protocol class, registered with the URL-protocol registry the first time a
// banner is made (the kit's own requests would go through it).
namespace os::kit {

class AdURLProtocol {
public:
    // The scheme the kit's own URLs use.
    static constexpr const char* kScheme = "zvads";
    // Registers the class once per process; later calls do nothing.
    static void registerOnce();
};

}  // namespace os::kit
