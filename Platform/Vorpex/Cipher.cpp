/*
 * Wraps libcrypto's PBKDF2 and AES-CBC calls. A transform gets its context in the constructor,
 * takes input through any number of Update calls and ends with one Final; both append to the
 * caller's vector and return false when setup failed.
 */
#include "Platform/Vorpex/Cipher.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>

namespace Vorpex
{
bool DerivePasswordBytes(std::string_view password, const uint8_t* salt, size_t saltSize, int iterations,
                         uint8_t* out, size_t outSize)
{
    // The size checks come first because the casts to int below would otherwise cut large lengths.
    if (password.size() > INT_MAX || saltSize > INT_MAX || outSize > INT_MAX || iterations < 1 ||
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, static_cast<int>(saltSize),
                          iterations, EVP_sha1(), static_cast<int>(outSize), out) != 1)
    {
        if (outSize != 0)
            std::memset(out, 0, outSize);
        return false;
    }
    return true;
}

namespace
{
const EVP_CIPHER* CipherForKeySize(size_t keySize)
{
    switch (keySize)
    {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}
} // namespace

AesCbcTransform::AesCbcTransform(Direction direction, const uint8_t* key, size_t keySize, const uint8_t* iv)
{
    const EVP_CIPHER* cipher = CipherForKeySize(keySize);
    if (cipher == nullptr || key == nullptr || iv == nullptr)
        return;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (context == nullptr)
        return;
    // A new context has PKCS#7 padding on by default, so no call enables it.
    if (EVP_CipherInit_ex(context, cipher, nullptr, key, iv, direction == kEncrypt ? 1 : 0) != 1)
    {
        EVP_CIPHER_CTX_free(context);
        return;
    }
    m_Context = context;
}

// The free call accepts null, so a transform whose setup failed destructs normally.
AesCbcTransform::~AesCbcTransform() { EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(m_Context)); }

bool AesCbcTransform::Update(const uint8_t* input, size_t size, std::vector<uint8_t>& out)
{
    if (m_Context == nullptr)
        return false;
    // Fed in slices the library's int lengths can hold.
    constexpr size_t kSlice = 1u << 20;
    while (size > 0)
    {
        const size_t piece = size < kSlice ? size : kSlice;
        const size_t start = out.size();
        // One spare block covers bytes held over from earlier calls: with 15 held, 17 more
        // complete 32 bytes, within the 33 reserved.
        out.resize(start + piece + kBlockSize);
        int written = 0;
        if (EVP_CipherUpdate(static_cast<EVP_CIPHER_CTX*>(m_Context), out.data() + start, &written, input,
                             static_cast<int>(piece)) != 1)
        {
            // Drops only this slice's room; output of earlier slices stays in the vector.
            out.resize(start);
            return false;
        }
        out.resize(start + static_cast<size_t>(written));
        input += piece;
        size -= piece;
    }
    return true;
}

bool AesCbcTransform::Final(std::vector<uint8_t>& out)
{
    if (m_Context == nullptr)
        return false;
    const size_t start = out.size();
    // Encrypting always adds 1 to 16 padding bytes, so 32 input bytes give 48 in total.
    out.resize(start + kBlockSize);
    int written = 0;
    if (EVP_CipherFinal_ex(static_cast<EVP_CIPHER_CTX*>(m_Context), out.data() + start, &written) != 1)
    {
        out.resize(start);
        return false;
    }
    out.resize(start + static_cast<size_t>(written));
    return true;
}
} // namespace Vorpex
