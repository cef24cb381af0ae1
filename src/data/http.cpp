#include "data/http.hpp"

#include <curl/curl.h>
#include <memory>

#include "core/settings.hpp"
#include "engine/base/error.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

using Milliseconds = std::chrono::milliseconds;

constexpr long kMaxRedirects = 10;
/// A reply that is kept in memory is a text or a table; anything larger is a fault of the server.
constexpr std::size_t kMaxReplySize = 256 << 20;
constexpr int kPollMs = 200;

template <auto release>
struct Release {
    void operator()(auto* handle) const { release(handle); }
};
template <class T, auto release>
using Owned = std::unique_ptr<T, Release<release>>;

template <class Keep>
std::string percent_encode(std::string_view text, Keep keep) {
    std::string encoded;
    for (const unsigned char byte : text) {
        encoded += keep(byte) ? std::string(1, static_cast<char>(byte)) : fmt::format("%{:02X}", byte);
    }
    return encoded;
}

/// Only what cannot stand in a request line is encoded: servers rely on the rest as it was written.
std::string sendable_url(std::string_view url) {
    return percent_encode(url, [](unsigned char byte) { return byte > ' ' && byte <= '~'; });
}

/// One request, from its options to its end.
class Transfer {
public:
    Transfer(const std::string& url, BodySink sink) : sink_(std::move(sink)) {
        static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
        easy_.reset(curl_easy_init());
        if (started != CURLE_OK || !easy_) throw Error("Cannot start the HTTP client");

        set(CURLOPT_URL, sendable_url(url).c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMaxRedirects);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_NOPROXY, loopback_and_exempt_hosts().c_str());
        set(CURLOPT_ERRORBUFFER, message_);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_WRITEFUNCTION, &Transfer::receive);
    }

    template <class Value>
    void set(CURLoption option, Value value) {
        curl_easy_setopt(easy_.get(), option, value);
    }

    /// The request must outlive the transfer.
    void send(const WebRequest& request) {
        for (const auto& [name, value] : request.headers) add_header(name, value);
        add_header("Expect", "");  // or a large body waits a second for leave that many servers never give
        set(CURLOPT_HTTPHEADER, headers_.get());
        if (request.body) {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
            set(CURLOPT_POSTFIELDS, request.body->data());
        } else if (!request.form.empty()) {
            attach(request.form);
        }
        if (request.plain_and_direct) {
            set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_0});
            set(CURLOPT_PROXY, "");
        }
    }

    /// A `patience` of zero is endless.
    HttpResponse run(const std::stop_token& stop, Milliseconds patience = {}) {
        HttpResponse response;
        response.Error = drive(stop, patience);
        if (sink_failure_) std::rethrow_exception(sink_failure_);
        response.IsSuccess = response.Error.empty();
        response.StatusCode = status();
        if (response.IsSuccess && !response.ok()) response.Error = fmt::format("HTTP status {}", response.StatusCode);
        return response;
    }

    long status() const {
        long code = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

private:
    using Clock = std::chrono::steady_clock;

    /// A proxy cannot reach this device's own services.
    static std::string loopback_and_exempt_hosts() {
        const char* exempt = std::getenv("no_proxy");
        if (!exempt) exempt = std::getenv("NO_PROXY");
        if (exempt && std::string_view(exempt) == "*") return exempt;
        return fmt::format("localhost,127.0.0.1,::1,{}", exempt ? exempt : "");
    }

    void add_header(const std::string& name, const std::string& value) {
        const std::string line = name + ": " + value;
        if (line.find_first_of("\r\n") != line.npos) throw Error("The header {} has a line break", name);
        headers_.reset(curl_slist_append(headers_.release(), line.c_str()));
    }

    void attach(const std::vector<FormSection>& sections) {
        form_.reset(curl_mime_init(easy_.get()));
        for (const FormSection& section : sections) {
            curl_mimepart* part = curl_mime_addpart(form_.get());
            curl_mime_data(part, section.data.data(), section.data.size());
            if (!section.name.empty()) curl_mime_name(part, section.name.c_str());
            if (!section.file_name.empty()) curl_mime_filename(part, section.file_name.c_str());
            if (!section.content_type.empty()) curl_mime_type(part, section.content_type.c_str());
        }
        set(CURLOPT_MIMEPOST, form_.get());
    }

    /// Gives the failure, or "". The multi interface is used because a stop can wake it at once.
    std::string drive(const std::stop_token& stop, Milliseconds patience) {
        multi_.reset(curl_multi_init());
        curl_multi_add_handle(multi_.get(), easy_.get());
        const std::stop_callback wake(stop, [this] { curl_multi_wakeup(multi_.get()); });
        last_heard_ = Clock::now();
        while (!stop.stop_requested()) {
            int running = 0;
            if (const auto result = curl_multi_perform(multi_.get(), &running)) return curl_multi_strerror(result);
            if (running == 0) return outcome();
            if (patience.count() > 0 && Clock::now() - last_heard_ > patience) return "The server is not sending";
            curl_multi_poll(multi_.get(), nullptr, 0, kPollMs, nullptr);
        }
        return "The transfer was cancelled";
    }

    std::string outcome() {
        int remaining = 0;
        const CURLMsg* done = curl_multi_info_read(multi_.get(), &remaining);
        const CURLcode result = done ? done->data.result : CURLE_FAILED_INIT;
        if (result == CURLE_OK) return "";
        return message_[0] ? message_ : curl_easy_strerror(result);
    }

    static std::size_t receive(char* data, std::size_t, std::size_t size, Transfer* self) {
        try {
            curl_off_t announced = -1;
            curl_easy_getinfo(self->easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            const bool wanted = self->sink_({data, size}, announced);
            self->last_heard_ = Clock::now();
            if (wanted) return size;
        } catch (...) {
            self->sink_failure_ = std::current_exception();  // it must not unwind through the library
        }
        return CURL_WRITEFUNC_ERROR;
    }

    BodySink sink_;
    std::exception_ptr sink_failure_;
    Clock::time_point last_heard_;
    char message_[CURL_ERROR_SIZE] = {};
    // The transfer's handle uses the other three, so it goes first.
    Owned<CURLM, curl_multi_cleanup> multi_;
    Owned<curl_slist, curl_slist_free_all> headers_;
    Owned<curl_mime, curl_mime_free> form_;
    Owned<CURL, curl_easy_cleanup> easy_;
};

}  // namespace

WebRequest WebRequest::get(std::string url) {
    return {.url = std::move(url)};
}

WebRequest WebRequest::post(std::string url, std::string body, std::string content_type) {
    return {.url = std::move(url), .headers = {{"Content-Type", std::move(content_type)}}, .body = std::move(body)};
}

WebRequest WebRequest::post_json(std::string url, std::string json) {
    return post(std::move(url), std::move(json), "application/json");
}

WebRequest WebRequest::post_fields(std::string url, const TextPairs& fields) {
    return post(std::move(url), encode_fields(fields), "application/x-www-form-urlencoded");
}

WebRequest WebRequest::post_multipart(std::string url, std::vector<FormSection> sections) {
    return {.url = std::move(url), .form = std::move(sections)};
}

Task<HttpResponse> fetch(WebRequest request) {
    return on_worker(
        [request = std::move(request)](const std::stop_token& stop) { return fetch_blocking(request, stop); });
}

HttpResponse fetch_blocking(const WebRequest& request, const std::stop_token& stop) try {
    std::string body;
    Transfer transfer(request.url, [&](std::string_view piece, std::int64_t) {
        if (body.append(piece).size() > kMaxReplySize) throw Error("The reply is too large");
        return true;
    });
    transfer.send(request);
    const Milliseconds timeout = request.timeout.count() > 0 ? request.timeout : wall_time(settings().timeouts.request);
    transfer.set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    transfer.set(CURLOPT_ACCEPT_ENCODING, "");
    HttpResponse response = transfer.run(stop);
    response.Data = std::move(body);
    return response;
} catch (const Error& failure) {
    return {.Error = failure.what()};
}

HttpResponse fetch_streaming(const std::string& url, Milliseconds patience, const BodySink& sink,
                             const std::stop_token& stop) {
    Transfer transfer(url, [&](std::string_view piece, std::int64_t announced) {
        return transfer.status() / 100 != 2 || sink(piece, announced);
    });
    transfer.set(CURLOPT_BUFFERSIZE, 256L * 1024);
    return transfer.run(stop, patience);
}

std::string url_encode(std::string_view text) {
    return percent_encode(text, [](unsigned char byte) {
        return byte < 0x80 && (std::isalnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~');
    });
}

std::string encode_fields(const TextPairs& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        text += fmt::format("{}{}={}", text.empty() ? "" : "&", url_encode(name), url_encode(value));
    }
    return text;
}

bool is_web_address(const std::string& url) {
    const Owned<CURLU, curl_url_cleanup> parsed(curl_url());
    char* text = nullptr;
    if (curl_url_set(parsed.get(), CURLUPART_URL, sendable_url(url).c_str(), 0) != CURLUE_OK) return false;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &text, 0) != CURLUE_OK) return false;
    const Owned<char, curl_free> owner(text);
    const std::string_view scheme = text;
    return scheme == "http" || scheme == "https";
}

}  // namespace tamri
