/*
 * Checks the SHA-256 code along two paths that must agree: bytes fed to a hash object in memory,
 * and the same bytes written to a temporary file and hashed through sha256File. Digests are
 * compared as lowercase hex text, either with published values or with each other. Further cases
 * cover file sizes around 65536 bytes, hashing on four threads at once, and the exception for a
 * file that is absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/sha256.h"
#include "shell/verification.h"
#include "tests/support/temp_folder.h"

namespace {

// The high four bits come first, so the byte 0xe3 becomes "e3", and 32 bytes give 64 characters.
std::string hexOf(const std::array<std::uint8_t, 32>& digest) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : digest)
        text += {hex[b >> 4], hex[b & 15]};
    return text;
}

struct Vector {
    std::string input;
    std::size_t repeat;
    const char* digest;
};

// The standard test vectors of SHA-256.
const Vector kVectors[] = {
    {"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"a", 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, StandardVectorsInMemoryAndFromFiles) {
    testsupport::TempFolder folder;
    for (const Vector& v : kVectors) {
        std::string data;
        for (std::size_t i = 0; i < v.repeat; ++i)
            data += v.input;
        platform::Sha256 hash;
        hash.update(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        EXPECT_EQ(hexOf(hash.finish()), v.digest);
        testsupport::writeFile(folder / "v.bin", data);
        EXPECT_EQ(sha256File(folder / "v.bin"), v.digest);
    }
}

TEST(Sha256, FileOfExactlyOneChunkAndChunkBoundaries) {
    testsupport::TempFolder folder;
    // One byte below 65536, exactly on it, one above, and twice it, so the last read can be short,
    // full or a single byte.
    for (std::size_t size : {65535u, 65536u, 65537u, 131072u}) {
        const std::string data(size, 'q');
        testsupport::writeFile(folder / "c.bin", data);
        platform::Sha256 hash;
        hash.update(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        EXPECT_EQ(sha256File(folder / "c.bin"), hexOf(hash.finish())) << size;
    }
}

// Each thread has hash objects of its own, as the verification's workers do.
TEST(Sha256, HashObjectsOnSeveralThreadsAtOnce) {
    std::string million;
    for (std::size_t i = 0; i < 1000000; ++i)
        million += 'a';
    std::vector<std::string> digests(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < digests.size(); ++t) {
        // t is captured by value because the loop goes on changing it; each thread writes only its
        // own element of digests, which is sized beforehand.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                platform::Sha256 hash;
                // 244 pieces of 4096 bytes cover 999424, so the last piece is 576 bytes.
                for (std::size_t at = 0; at < million.size(); at += 4096) {
                    hash.update(reinterpret_cast<const std::uint8_t*>(million.data()) + at,
                                std::min<std::size_t>(4096, million.size() - at));
                }
                digests[t] = hexOf(hash.finish());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Index 3 is the million-"a" vector; reordering kVectors would break this.
    for (const std::string& digest : digests)
        EXPECT_EQ(digest, kVectors[3].digest);
}

TEST(Sha256, MissingFileCannotBeOpened) {
    testsupport::TempFolder folder;
    try {
        sha256File(folder / "absent.bin");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "could not open file for reading");
    }
}

}  // namespace
