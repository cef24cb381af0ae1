/*
 * Derives the key for the pages of an old database from its password and salt, then encrypts or
 * decrypts pages in place with AES-256 in CBC mode. The constructor fills one buffer with key and
 * vector, and apply only reads it, so pages can be handled in any order. OpenSSL failures become
 * an Error through check.
 */
#include "data/old_package/page_format.hpp"

#include <openssl/evp.h>
#include <memory>

#include "engine/base/error.hpp"

namespace tamri::page_format {
namespace {

constexpr int kKeyRounds = 1000;

void check(bool succeeded) {
    if (!succeeded) throw Error("The cipher of old packages is not available");
}

}  // namespace

// Zero padding to five digits makes text order match number order up to 99999: chunk 12 of "a"
// gives "a\00012".
std::string chunk_id(std::string_view file_id, std::int64_t chunk) {
    return fmt::format("{}\\{:05}", file_id, chunk);
}

Bytes password_hash(std::string_view password) {
    Bytes hash(kHashSize);
    check(EVP_Digest(password.data(), password.size(), hash.data(), nullptr, EVP_sha1(), nullptr));
    return hash;
}

PageCipher::PageCipher(std::string_view password, ByteView salt) {
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the password's length goes with it
    check(PKCS5_PBKDF2_HMAC_SHA1(password.data(), std::ssize(password), salt.data(), std::ssize(salt), kKeyRounds,
                                 std::ssize(key_and_vector_), key_and_vector_.data()));
}

void PageCipher::apply(std::span<std::uint8_t> page, bool encrypting) const {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    const std::uint8_t* key = key_and_vector_.data();
    int written = 0;
    check(context && EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, key + kKeySize, encrypting));
    // Without padding a page keeps its size; its length must be a multiple of 16.
    check(EVP_CIPHER_CTX_set_padding(context.get(), 0));
    check(EVP_CipherUpdate(context.get(), page.data(), &written, page.data(), std::ssize(page)));
}

}  // namespace tamri::page_format
