// Whom the viewer talks to: the HTTP client and the video player each have a TLS stack and redirects of their own.
#include <httplib.h>
#include <openssl/x509v3.h>

#include "data/data_test.hpp"
#include "data/http.hpp"
#include "engine/media/codecs.hpp"

namespace tamri {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr const char* kLoopback = "127.0.0.1";

/// For the loopback address and in date, so that all it lacks is an issuer whom the system trusts.
struct SelfSignedCertificate {
    SelfSignedCertificate() {
        X509* made = certificate.get();
        X509_set_version(made, X509_VERSION_3);
        ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
        // Valid from an hour ago until an hour from now, in seconds.
        X509_gmtime_adj(X509_getm_notBefore(made), -3600);
        X509_gmtime_adj(X509_getm_notAfter(made), 3600);
        X509_NAME* name = X509_get_subject_name(made);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, bytes_of(kLoopback).data(), std::strlen(kLoopback), -1, 0);
        // Issuer and subject are the same, which is what makes it self-signed.
        X509_set_issuer_name(made, name);
        // Clients compare an address with the IP entries here. Without it a refusal could be about
        // the wrong host and would prove nothing about the issuer.
        X509_EXTENSION* address = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(made, address, -1);
        // X509_add_ext puts a copy into the certificate, so this one still has to be freed.
        X509_EXTENSION_free(address);
        X509_set_pubkey(made, key.get());
        // Comes last, because the signature covers everything set above.
        X509_sign(made, key.get(), EVP_sha256());
    }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_EC_gen("P-256"), EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{X509_new(), X509_free};
};

/// A plain server and a self-signed one. Each has a sound at "/sound", and sends "/go?to=ADDRESS" on.
class Trust : public DataTest {
protected:
    Trust() {
        write_file(folder / "sound.wav", sound);
        plain_address = fmt::format("http://{}:{}", kLoopback, start(plain));
        secure_port = start(secure);
    }
    // The listening threads end only once their servers stop. `threads` is the last member and so
    // is destroyed first, joining them while the servers still exist; without the stops it would
    // wait forever.
    ~Trust() override {
        plain.stop();
        secure.stop();
    }

    int start(httplib::Server& server) {
        server.Get("/sound", [this](const auto&, httplib::Response& response) {
            // Counts only requests that got as far as the sound. It is atomic because the servers
            // answer on other threads.
            ++served;
            response.set_content(sound, "audio/wav");
        });
        server.Get("/go", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.get_param_value("to"));
        });
        // Any free port, so that tests running side by side do not collide.
        const int port = server.bind_to_any_port(kLoopback);
        threads.emplace_back([&server] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        // Reached only when the server runs, so neither a first request nor an early stop() can
        // come too soon.
        return port;
    }

    std::string redirect_to(const std::string& address) const {
        // Encoded, so that special characters of the inner address do not split the outer query.
        return plain_address + "/go?to=" + url_encode(address);
    }

    /// Which of the three ways to the network get the sound from there.
    std::string takers(const std::string& address) {
        // Each way that works adds its name and a blank, always in this order, so a test can
        // compare one text; "" means that all three failed.
        std::string names;
        // Compares the contents, as an error page would also be an answer.
        if (fetch_blocking(WebRequest::get(address)).Data == sound) names += "request ";
        if (fetch_streaming(address, 60s, [](auto, auto) { return true; }).ok()) names += "download ";
        const auto plays = [&] {
            try {
                // Reports failure by throwing, so opening without an exception counts as playing.
                codecs().open_sound({MediaSource::Kind::Web, address}, {});
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        if (plays()) names += "player ";
        return names;
    }

    const std::string sound{
        as_text(codecs().encode_sound({.rate = 8000, .values = std::vector<std::int16_t>(800)}, SoundFormat::Wav))};
    SelfSignedCertificate identity;
    httplib::Server plain;
    // Takes its pointers from `identity`, which therefore has to be declared before it.
    httplib::SSLServer secure{identity.certificate.get(), identity.key.get()};
    std::string plain_address;
    int secure_port = 0;
    std::atomic<int> served = 0;
    std::vector<std::jthread> threads;
};

TEST_F(Trust, ASelfSignedServerIsRefusedAlsoBehindARedirect) {
    const std::string address = fmt::format("https://{}:{}/sound", kLoopback, secure_port);
    EXPECT_EQ(takers(address), "");
    EXPECT_EQ(takers(redirect_to(address)), "");
    EXPECT_THAT(fetch_blocking(WebRequest::get(address)).Error, HasSubstr("certificate"));
    // The refusal comes during the handshake, before any request for the sound is handled.
    EXPECT_EQ(served, 0);

    // The counter-check: a client that does not verify gets the sound, so the refusals above are
    // due to the certificate.
    httplib::SSLClient credulous(kLoopback, secure_port);
    credulous.enable_server_certificate_verification(false);
    credulous.Get("/sound");
    EXPECT_EQ(served, 1) << "the server itself works";
}

TEST_F(Trust, RedirectsStayOnTheWeb) {
    // A redirect within the web works for all three, so those refused below fail because of where
    // they lead.
    EXPECT_EQ(takers(redirect_to(plain_address + "/sound")), "request download player ");
    // The file exists, so its absence cannot be the reason. The second form hides the file address
    // behind another scheme, which a check for a leading "file:" would miss.
    for (const std::string& address : {"file://" + folder / "sound.wav", "concat:file://" + folder / "sound.wav"}) {
        EXPECT_EQ(takers(address), "") << address;
        EXPECT_EQ(takers(redirect_to(address)), "") << address;
    }
    for (const std::string scheme : {"ftp", "gopher", "dict"}) {
        const HttpResponse response = fetch_blocking(WebRequest::get(redirect_to(scheme + "://127.0.0.1:1/")));
        // The message must name the scheme; a mere failure to connect to the port would not do.
        EXPECT_THAT(response.Error, HasSubstr(fmt::format("Protocol \"{}\"", scheme)));
    }
}

}  // namespace
}  // namespace tamri
