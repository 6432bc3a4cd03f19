/*
 * Computes a SHA-256 digest with OpenSSL: the constructor starts the context, update feeds it data
 * in pieces, and finish closes it and returns 32 bytes, with failures thrown as runtime_error.
 */
#include <openssl/evp.h>

#include <stdexcept>

#include "platform/sha256.h"

namespace platform {

struct Sha256::Impl {
    EVP_MD_CTX* context = nullptr;
    ~Impl() {
        if (context != nullptr)
            EVP_MD_CTX_free(context);
    }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) {
    impl_->context = EVP_MD_CTX_new();
    // If this throws, impl_ is already built, so its destructor still frees the context.
    if (impl_->context == nullptr || EVP_DigestInit_ex(impl_->context, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error(kSha256ServiceFailed);
    }
}

Sha256::~Sha256() = default;

void Sha256::update(const std::uint8_t* data, std::size_t length) {
    if (EVP_DigestUpdate(impl_->context, data, length) != 1)
        throw std::runtime_error(kSha256ServiceFailed);
}

std::array<std::uint8_t, 32> Sha256::finish() {
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(impl_->context, digest.data(), &length) != 1 || length != digest.size()) {
        throw std::runtime_error(kSha256ServiceFailed);
    }
    return digest;
}

}  // namespace platform
