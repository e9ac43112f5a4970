#pragma once
// TextCipher: password-based encryption of texts, byte arrays and files.
// The key and IV come from the password (PBKDF2-HMAC-SHA1, 100 iterations,
// a fixed salt: files written earlier depend on exactly these), the cipher
// is AES-256 in CBC mode with PKCS#7 padding, texts travel as the Base64
// of their UTF-16 little-endian bytes.
//
//   System::String* sealed = TextCipher::EncryptText(text, password);
//   System::String* back = TextCipher::DecryptText(sealed, password);
//   TextCipher::EncryptFile(inPath, outPath, password);
//
// A wrong password or damaged input raises
// System.Security.Cryptography.CryptographicException (the padding error);
// a null argument System.ArgumentNullException, text that is not Base64
// System.FormatException, a file that cannot be opened System.IO.IOException.

#include "Platform/Vorpex/ManagedArray.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class TextCipher
{
public:
    using Bytes = System::ArrayOf<uint8_t>;

    static constexpr int kIterations = 100;
    static constexpr int kSaltSize = 13;
    static constexpr int kKeySize = 32;
    static constexpr int kIvSize = 16;
    // Files go through the cipher in blocks of this many bytes.
    static constexpr int kFileBlockSize = 4096;

    static Bytes* Encrypt(Bytes* data, Bytes* key, Bytes* iv);
    static Bytes* Decrypt(Bytes* data, Bytes* key, Bytes* iv);

    static System::String* EncryptText(System::String* text, System::String* password);
    static System::String* DecryptText(System::String* base64, System::String* password);

    static Bytes* EncryptBytes(Bytes* data, System::String* password);
    static Bytes* DecryptBytes(Bytes* data, System::String* password);

    // Both files are closed on every path, a decryption failing part-way
    // included; the output is replaced, not overwritten in place (a longer
    // earlier file would keep its tail otherwise).
    static void EncryptFile(System::String* inPath, System::String* outPath, System::String* password);
    static void DecryptFile(System::String* inPath, System::String* outPath, System::String* password);
};
} // namespace Game
