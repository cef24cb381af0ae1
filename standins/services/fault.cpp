/*
 * Makes the garbage reply, and narrows a fault to certain requests by changing a copy, so the
 * original stays as it was.
 */
#include "services/fault.hpp"

#include <random>

namespace tamri::services {

Fault Fault::garbage() {
    constexpr std::size_t kLength = 2000;
    std::string noise(kLength, '\0');
    // Seeded by default, so the noise is the same each time.
    std::minstd_rand random;
    for (char& byte : noise) byte = static_cast<char>(random());
    return answer(std::move(noise));
}

Fault Fault::times(int requests) const {
    Fault limited = *this;
    limited.strikes = requests;
    return limited;
}

// For n = 3, two matching requests are spared and the next is struck.
Fault Fault::on_request(int n) const {
    Fault limited = times(1);
    limited.spared = n - 1;
    return limited;
}

}  // namespace tamri::services
