#pragma once
// The class library's symmetric cipher and password-based key derivation,
// over libcrypto: AES in CBC mode with PKCS#7 padding, and PBKDF2 with
// HMAC-SHA1 as the class library's password derivation gives it (the
// password's UTF-8 bytes, the derived bytes handed out in order).
//
//   uint8_t keyAndIv[48];
//   Vorpex::DerivePasswordBytes("secret", salt, sizeof salt, 100, keyAndIv, sizeof keyAndIv);
//   Vorpex::AesCbcTransform encryptor(Vorpex::AesCbcTransform::kEncrypt, keyAndIv, 32, keyAndIv + 32);
//   std::vector<uint8_t> out;
//   encryptor.Update(data, size, out) && encryptor.Final(out);   // false: bad padding (decrypting)

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Vorpex
{
// PBKDF2-HMAC-SHA1 of the password bytes; false when the library refused
// (the output is then zeroed).
bool DerivePasswordBytes(std::string_view password, const uint8_t* salt, size_t saltSize, int iterations,
                         uint8_t* out, size_t outSize);

// One AES-CBC pass with PKCS#7 padding, fed in pieces.
class AesCbcTransform
{
public:
    enum Direction
    {
        kEncrypt,
        kDecrypt
    };
    static constexpr size_t kBlockSize = 16;
    // Keys of 16, 24 or 32 bytes; the IV is one block. IsValid answers false
    // for any other key size or when the library could not set up.
    AesCbcTransform(Direction direction, const uint8_t* key, size_t keySize, const uint8_t* iv);
    ~AesCbcTransform();
    AesCbcTransform(const AesCbcTransform&) = delete;
    AesCbcTransform& operator=(const AesCbcTransform&) = delete;

    bool IsValid() const { return m_Context != nullptr; }
    static bool IsValidKeySize(size_t keySize) { return keySize == 16 || keySize == 24 || keySize == 32; }
    // Appends what the input completes; false when the transform is not valid.
    bool Update(const uint8_t* input, size_t size, std::vector<uint8_t>& out);
    // Appends the last block; when decrypting, false for input that is not
    // whole blocks or whose padding does not check (nothing is appended).
    bool Final(std::vector<uint8_t>& out);

private:
    void* m_Context = nullptr;
};
} // namespace Vorpex
