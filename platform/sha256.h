#pragma once
// Incremental SHA-256 from the system's own service: the Windows cryptography primitives on
// Windows, OpenSSL's libcrypto elsewhere. Every failure of the service throws a runtime error
// "Windows SHA-256 service failed" on both builds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const std::uint8_t* data, std::size_t length);
    std::array<std::uint8_t, 32> finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

inline constexpr const char* kSha256ServiceFailed = "Windows SHA-256 service failed";

}  // namespace platform
