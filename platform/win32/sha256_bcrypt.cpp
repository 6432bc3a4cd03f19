/*
 * Computes a SHA-256 digest piece by piece with the Windows CNG functions. The constructor opens
 * the provider, asks how much working memory a hash needs and creates the hash in it; update()
 * feeds data and finish() takes the digest. The hash is not created as reusable, so one object
 * serves one digest.
 */
#include <windows.h>
#include <bcrypt.h>

#include <stdexcept>
#include <vector>

#include "platform/sha256.h"

namespace platform {

// The two handles of one digest computation; the hash goes first, then the provider.
struct Sha256Handles {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // Also runs when the constructor throws half-way, because impl_ is complete by then; handles
    // not yet obtained are still null.
    ~Sha256Handles() {
        if (hash != nullptr)
            BCryptDestroyHash(hash);
        if (algorithm != nullptr)
            BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

struct Sha256::Impl {
    std::vector<UCHAR> object;  // destroyed after the handles that use it
    Sha256Handles handles;
};

namespace {
[[noreturn]] void fail() {
    throw std::runtime_error(kSha256ServiceFailed);
}
bool ok(NTSTATUS status) {
    // Negative NTSTATUS values are warnings and errors; success and informational codes are not
    // negative.
    return status >= 0;
}
}  // namespace

Sha256::Sha256() : impl_(std::make_unique<Impl>()) {
    if (!ok(BCryptOpenAlgorithmProvider(&impl_->handles.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        fail();
    DWORD objectLength = 0;
    ULONG got = 0;
    if (!ok(BCryptGetProperty(impl_->handles.algorithm, BCRYPT_OBJECT_LENGTH,
                              reinterpret_cast<PUCHAR>(&objectLength), sizeof(objectLength), &got, 0)) ||
        got != sizeof(objectLength)) {
        fail();
    }
    // The hash works inside this memory, so the vector must not be resized once the hash exists.
    impl_->object.assign(objectLength, 0);
    if (!ok(BCryptCreateHash(impl_->handles.algorithm, &impl_->handles.hash, impl_->object.data(),
                             objectLength, nullptr, 0, 0))) {
        fail();
    }
}

Sha256::~Sha256() = default;

void Sha256::update(const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        // The call takes a 32-bit length, so data goes in pieces of at most 1 GiB: 2.5 GiB takes
        // three rounds. An empty input makes no call.
        const ULONG chunk = length > 0x40000000u ? 0x40000000u : static_cast<ULONG>(length);
        if (!ok(BCryptHashData(impl_->handles.hash, const_cast<PUCHAR>(data), chunk, 0)))
            fail();
        data += chunk;
        length -= chunk;
    }
}

std::array<std::uint8_t, 32> Sha256::finish() {
    std::array<std::uint8_t, 32> digest{};
    if (!ok(BCryptFinishHash(impl_->handles.hash, digest.data(), static_cast<ULONG>(digest.size()), 0)))
        fail();
    return digest;
}

}  // namespace platform
