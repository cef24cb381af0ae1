#pragma once

#include <chrono>
#include <climits>
#include <string>

namespace tamri::services {

/// One way for a reply to go wrong, and which requests it strikes:
///
///     services.inject("getPublicFile", Fault::status(500));
///     services.inject(".assetbundle", Fault::cut_short().times(2));
///     services.inject("", Fault::refused().on_request(3));
struct Fault {
    enum class Kind { Slow, Stalled, CutShort, Refused, Answer };

    /// The right reply, late.
    static Fault slow(std::chrono::milliseconds delay) { return {.kind = Kind::Slow, .delay = delay}; }
    /// This part of the body, then silence until the faults are cleared. With no part, not even the headers come.
    static Fault stalled(float part = 0) { return {.kind = Kind::Stalled, .part = part}; }
    /// The whole length is announced, and the connection closes after this part of it.
    static Fault cut_short(float part = 0.5f) { return {.kind = Kind::CutShort, .part = part}; }
    /// The connection closes without a byte. This and the next three never reach the endpoint.
    static Fault refused() { return {.kind = Kind::Refused}; }
    static Fault answer(std::string body, int code = 200) { return {.code = code, .body = std::move(body)}; }
    static Fault status(int code) { return answer("<html><body>Something went wrong</body></html>", code); }
    /// Success, with a body that is no text, JSON, zip or database.
    static Fault garbage();

    /// Strikes only the next `requests` that match.
    Fault times(int requests) const;
    /// Strikes only the n-th request that matches, counted from 1.
    Fault on_request(int n) const;

    Kind kind = Kind::Answer;
    std::chrono::milliseconds delay{0};
    float part = 1;
    int code = 200;
    std::string body;
    int spared = 0;  ///< matching requests to let through first
    int strikes = INT_MAX;
};

}  // namespace tamri::services
