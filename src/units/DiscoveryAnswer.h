#pragma once

#include <string_view>

namespace lumivane {

// The discovery handshake over UDP: a datagram that begins exactly with the request word
// (upper case, colon included) is answered with the reply; anything else gets nothing.
class DiscoveryAnswer {
public:
    static constexpr std::string_view Request = "KESTROVA:";
    static constexpr std::string_view Reply = "KESTROVA OK";

    static bool answers(std::string_view datagram) { return datagram.substr(0, Request.size()) == Request; }
};

} // namespace lumivane
