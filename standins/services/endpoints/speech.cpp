// Stands in for a speech service, and recognises nothing: it checks a request, and answers the text that it was given.
#include <cstring>
#include <random>

#include "core/json.hpp"
#include "services/endpoints/endpoints.hpp"

namespace tamri::services {
namespace {

// 2,592,000 seconds, which give_token announces as `expires_in`.
constexpr int kTokenSeconds = 30 * 24 * 3600;
// The samples start at byte 44, after the "data" tag at 36 and its length at 40.
constexpr std::size_t kHeaderSize = 44;

// The field names are the keys of the JSON body.
struct Recognition {
    std::string format, token;
    std::size_t len = 0, channel = 0, rate = 0;
    Bytes speech;
};
BOOST_DESCRIBE_STRUCT(Recognition, (), (format, token, len, channel, rate, speech))

/// Whether the sound is a WAV file of 16-bit samples, and as the request says.
bool is_as_described(const Recognition& request) {
    const Bytes& wav = request.speech;
    // This comes first because the checks below read at fixed offsets up to byte 43. A header
    // without a sample after it is refused too.
    if (request.format != "wav" || wav.size() != request.len || wav.size() <= kHeaderSize) return false;
    const auto has = [&](std::size_t offset, std::string_view tag) {
        return as_text(wav).substr(offset).starts_with(tag);
    };
    // Copies the bytes as they lie, which suits WAV's little-endian numbers on a little-endian
    // machine. With a size of 2 the upper half stays zero: the bytes 01 00 give 1.
    const auto number = [&](std::size_t offset, std::size_t size) {
        std::uint32_t value = 0;
        std::memcpy(&value, &wav[offset], size);
        return value;
    };
    // In a file of 16,044 bytes the length at 4 has to be 16,036 and the one at 40 has to be
    // 16,000.
    return has(0, "RIFF") && number(4, 4) == wav.size() - 8 && has(8, "WAVEfmt ") && number(20, 2) == 1 &&
           number(22, 2) == request.channel && number(24, 4) == request.rate && number(34, 2) == 16 &&
           has(36, "data") && number(40, 4) == wav.size() - kHeaderSize;
}

/// Any client that names itself and a secret is let in.
Reply give_token(const Request& request, const std::string& token) {
    if (request.parameter("grant_type") != "client_credentials" || request.parameter("client_id").empty() ||
        request.parameter("client_secret").empty()) {
        // Here the HTTP status tells of the refusal, while `recognise` refuses with status 200 and
        // an `err_msg`.
        return {json_text({{"error", "invalid_client"}}), 401};
    }
    return {json_text({{"access_token", token}, {"expires_in", kTokenSeconds}})};
}

Reply recognise(const Request& request, const std::string& token, const std::string& text) {
    const auto refuse = [](const char* reason) { return Reply{json_text({{"err_msg", reason}})}; };
    try {
        const auto asked = from_json_text<Recognition>(request.body);
        if (asked.token != token) return refuse("the token is not valid");
        if (!is_as_described(asked)) return refuse("the sound is not as described");
    } catch (const Error& failure) {
        return refuse(failure.what());
    }
    // A text of "你好" is answered as "你好，".
    return {json_text({{"err_msg", "success."}, {"result", Json::array({text + "，"})}})};
}

}  // namespace

void add_speech_endpoints(Site& site, const std::string& text) {
    std::random_device chance;
    // Three draws of eight hex digits each make 24 characters. Both handlers copy the same token,
    // so what the first gives out the second accepts.
    const std::string token = fmt::format("{:08x}{:08x}{:08x}", chance(), chance(), chance());
    site.post("/oauth/2.0/token", [token](const Request& request) { return give_token(request, token); });
    site.post("/pro_api", [token, text](const Request& request) { return recognise(request, token, text); });
}

}  // namespace tamri::services
