/*
 * Runs byte arrays, texts and files through one kind of AES-CBC transform. Arguments are checked
 * first, then the key and IV are taken as given or derived from the password, and then the data
 * passes through Update and Final. In-memory data takes a single Update, while files are streamed
 * through one transform that carries the chaining from block to block. Encryption and decryption
 * share these paths and differ by a flag, so a change to the derivation affects both. Failures
 * leave as managed exceptions.
 */
#include "Game/World/Util/TextCipher.h"

#include "Platform/Vorpex/Cipher.h"
#include "Platform/Vorpex/ManagedBase64.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/CryptographyExceptions.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::RaiseException;

// Fixed for good: every file sealed so far was derived with it.
constexpr uint8_t kSalt[TextCipher::kSaltSize] = {0x4e, 0x75, 0x76, 0x72, 0x61, 0x2d, 0x73,
                                                  0x61, 0x6c, 0x74, 0x2d, 0x31, 0x33};

// One text for failures in Update and in Final, so a wrong password and damaged data look the same
// to the caller.
constexpr const char* kPaddingError = "Padding is invalid and cannot be removed.";

// Raising does not return, so callers use the pointer after this without a second check.
void RequireNotNull(const void* value, const char* name)
{
    if (value == nullptr)
    {
        const std::string message = std::string("Value cannot be null.\nParameter name: ") + name;
        RaiseException(System::ArgumentNullException::VorpexClass(), message.c_str());
    }
}

struct KeyAndIv
{
    // One run of 48 bytes: 0 to 31 are the key, 32 to 47 the IV. Both are cut from a single
    // derivation, so their order and sizes are part of the format.
    uint8_t bytes[TextCipher::kKeySize + TextCipher::kIvSize];
    const uint8_t* key() const { return bytes; }
    const uint8_t* iv() const { return bytes + TextCipher::kKeySize; }
};

KeyAndIv DeriveFromPassword(System::String* password)
{
    RequireNotNull(password, "password");
    // The password is derived from its UTF-8 bytes, unlike the texts, which are encrypted as
    // UTF-16.
    const auto utf8 = Nuvra::Vorpex::StringToUtf8(password);
    KeyAndIv derived;
    if (!Vorpex::DerivePasswordBytes(std::string_view(utf8.c_str(), utf8.size()), kSalt, sizeof kSalt,
                                     TextCipher::kIterations, derived.bytes, sizeof derived.bytes))
        RaiseException(System::Security::Cryptography::CryptographicException::VorpexClass(),
                       "The key could not be derived from the password.");
    return derived;
}

Vorpex::AesCbcTransform::Direction DirectionOf(bool encrypt)
{
    return encrypt ? Vorpex::AesCbcTransform::kEncrypt : Vorpex::AesCbcTransform::kDecrypt;
}

// Password paths pass a fixed 32-byte key, so a wrong key size can come only from a caller's own
// key.
void RaiseIfInvalid(const Vorpex::AesCbcTransform& transform)
{
    if (!transform.IsValid())
        RaiseException(System::Security::Cryptography::CryptographicException::VorpexClass(),
                       "Specified key is not a valid size for this algorithm.");
}

// Final adds the padding when encrypting, and checks and strips it when decrypting. It appends to
// out and belongs after the last Update.
void FinishOrRaise(Vorpex::AesCbcTransform& transform, std::vector<uint8_t>& out)
{
    if (!transform.Final(out))
        RaiseException(System::Security::Cryptography::CryptographicException::VorpexClass(), kPaddingError);
}

std::vector<uint8_t> RunCipher(bool encrypt, const uint8_t* data, size_t size, const uint8_t* key, size_t keySize,
                               const uint8_t* iv)
{
    Vorpex::AesCbcTransform transform(DirectionOf(encrypt), key, keySize, iv);
    RaiseIfInvalid(transform);
    std::vector<uint8_t> out;
    // Padding adds 1 to 16 bytes, so one extra block is enough: 32 bytes encrypt to 48, and so do
    // 33.
    out.reserve(size + Vorpex::AesCbcTransform::kBlockSize);
    if (!transform.Update(data, size, out))
        RaiseException(System::Security::Cryptography::CryptographicException::VorpexClass(), kPaddingError);
    FinishOrRaise(transform, out);
    return out;
}

TextCipher::Bytes* ToManaged(const std::vector<uint8_t>& bytes)
{
    TextCipher::Bytes* array = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(bytes.size()));
    // An empty result still gives an array, of length zero. The copy is skipped because an empty
    // vector's data pointer may be null.
    if (!bytes.empty())
        std::memcpy(array->GetData(), bytes.data(), bytes.size());
    return array;
}

TextCipher::Bytes* RunWithKey(bool encrypt, TextCipher::Bytes* data, TextCipher::Bytes* key, TextCipher::Bytes* iv)
{
    RequireNotNull(data, "data");
    RequireNotNull(key, "key");
    RequireNotNull(iv, "iv");
    // Checked here because the transform gets only a pointer to the IV and cannot see its length.
    // The key's length travels with it and is judged later.
    if (iv->GetLength() != static_cast<int32_t>(Vorpex::AesCbcTransform::kBlockSize))
        RaiseException(System::Security::Cryptography::CryptographicException::VorpexClass(),
                       "Specified initialization vector (IV) does not match the block size for this algorithm.");
    return ToManaged(RunCipher(encrypt, data->GetData(), static_cast<size_t>(data->GetLength()), key->GetData(),
                               static_cast<size_t>(key->GetLength()), iv->GetData()));
}

TextCipher::Bytes* RunWithPassword(bool encrypt, TextCipher::Bytes* data, System::String* password)
{
    RequireNotNull(data, "data");
    const KeyAndIv derived = DeriveFromPassword(password);
    return ToManaged(RunCipher(encrypt, data->GetData(), static_cast<size_t>(data->GetLength()), derived.key(),
                               TextCipher::kKeySize, derived.iv()));
}

// Closes on every path out, a raised exception included.
struct FileHandle
{
    std::FILE* file = nullptr;
    ~FileHandle()
    {
        // Null means never opened or already closed by hand; closing a file twice is undefined.
        if (file != nullptr)
            std::fclose(file);
    }
};

void RaiseIo(const std::string& what, const std::string& path)
{
    const std::string message = what + " '" + path + "'.";
    RaiseException(System::IO::IOException::VorpexClass(), message.c_str());
}

void RunFile(bool encrypt, System::String* inPath, System::String* outPath, System::String* password)
{
    RequireNotNull(inPath, "inPath");
    RequireNotNull(outPath, "outPath");
    // Derived before a file is opened, so a null password leaves an existing output file
    // untouched.
    const KeyAndIv derived = DeriveFromPassword(password);
    const std::string inName(Nuvra::Vorpex::StringToUtf8(inPath).c_str());
    const std::string outName(Nuvra::Vorpex::StringToUtf8(outPath).c_str());

    FileHandle input;
    input.file = std::fopen(inName.c_str(), "rb");
    if (input.file == nullptr)
        RaiseIo("Could not open the file", inName);
    FileHandle output;
    // Opening for writing empties an existing file at once. The input is opened first so that a
    // missing input leaves the old output alone, and the two paths must name different files.
    output.file = std::fopen(outName.c_str(), "wb");
    if (output.file == nullptr)
        RaiseIo("Could not open the file", outName);

    Vorpex::AesCbcTransform transform(DirectionOf(encrypt), derived.key(), TextCipher::kKeySize, derived.iv());
    RaiseIfInvalid(transform);
    uint8_t block[TextCipher::kFileBlockSize];
    std::vector<uint8_t> out;
    for (;;)
    {
        // A short read does not end the loop; only zero does, and ferror then tells a read failure
        // from the end of the file.
        const size_t read = std::fread(block, 1, sizeof block, input.file);
        if (read == 0)
        {
            if (std::ferror(input.file))
                RaiseIo("Could not read the file", inName);
            break;
        }
        // The buffer is reused, and without the clear the previous block's bytes would be written
        // again.
        out.clear();
        if (!transform.Update(block, read, out))
            RaiseException(System::Security::Cryptography::CryptographicException::VorpexClass(), kPaddingError);
        if (!out.empty() && std::fwrite(out.data(), 1, out.size(), output.file) != out.size())
            RaiseIo("Could not write the file", outName);
    }
    out.clear();
    // The padding is checked only at this point, after earlier blocks were written, so a failed
    // decryption can leave partial output behind.
    FinishOrRaise(transform, out);
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), output.file) != out.size())
        RaiseIo("Could not write the file", outName);
    // Closed by hand because fclose flushes the buffered bytes, and a failure there, such as a
    // full disk, has to be reported.
    const int closed = std::fclose(output.file);
    // Cleared before the check, as the destructor also runs when RaiseIo unwinds and would close
    // the file again.
    output.file = nullptr;
    if (closed != 0)
        RaiseIo("Could not write the file", outName);
}
} // namespace

TextCipher::Bytes* TextCipher::Encrypt(Bytes* data, Bytes* key, Bytes* iv) { return RunWithKey(true, data, key, iv); }

TextCipher::Bytes* TextCipher::Decrypt(Bytes* data, Bytes* key, Bytes* iv) { return RunWithKey(false, data, key, iv); }

System::String* TextCipher::EncryptText(System::String* text, System::String* password)
{
    RequireNotNull(text, "text");
    const KeyAndIv derived = DeriveFromPassword(password);
    // UTF-16 little-endian, low byte first whatever the host.
    std::vector<uint8_t> plain(static_cast<size_t>(text->GetLength()) * 2);
    const char16_t* units = text->GetChars();
    for (int32_t i = 0; i < text->GetLength(); ++i)
    {
        // The unit 0x20AC becomes the bytes AC 20. A surrogate pair is simply two units, so it
        // needs no special case.
        plain[static_cast<size_t>(i) * 2] = static_cast<uint8_t>(units[i] & 0xff);
        plain[static_cast<size_t>(i) * 2 + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    const std::vector<uint8_t> sealed = RunCipher(true, plain.data(), plain.size(), derived.key(), kKeySize, derived.iv());
    // A text of two characters is 4 bytes, padded to 16 and written as 24 Base64 characters.
    return System::Convert::ToBase64String(sealed.data(), sealed.size());
}

System::String* TextCipher::DecryptText(System::String* base64, System::String* password)
{
    RequireNotNull(base64, "base64");
    std::vector<uint8_t> sealed;
    // Decoding precedes the derivation, so malformed Base64 is reported even ahead of a null
    // password.
    if (!System::Convert::FromBase64String(base64, sealed))
        RaiseException(System::FormatException::VorpexClass(), "The input is not a valid Base-64 string.");
    const KeyAndIv derived = DeriveFromPassword(password);
    const std::vector<uint8_t> plain = RunCipher(false, sealed.data(), sealed.size(), derived.key(), kKeySize, derived.iv());
    // A trailing odd byte is no whole unit: it reads as the replacement
    // character, as the class library's UTF-16 decoding gives it.
    std::vector<char16_t> units(plain.size() / 2 + plain.size() % 2);
    // The bound stops short of an odd last byte: 5 bytes fill two units here and leave the third
    // slot for the replacement character.
    for (size_t i = 0; i + 1 < plain.size(); i += 2)
        units[i / 2] = static_cast<char16_t>(plain[i] | (plain[i + 1] << 8));
    if (plain.size() % 2 != 0)
        units.back() = u'\uFFFD';
    return Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size());
}

TextCipher::Bytes* TextCipher::EncryptBytes(Bytes* data, System::String* password)
{
    return RunWithPassword(true, data, password);
}

TextCipher::Bytes* TextCipher::DecryptBytes(Bytes* data, System::String* password)
{
    return RunWithPassword(false, data, password);
}

// The file holds the bare cipher output without a header, the same bytes EncryptBytes gives for
// the same content and password.
void TextCipher::EncryptFile(System::String* inPath, System::String* outPath, System::String* password)
{
    RunFile(true, inPath, outPath, password);
}

void TextCipher::DecryptFile(System::String* inPath, System::String* outPath, System::String* password)
{
    RunFile(false, inPath, outPath, password);
}
} // namespace Game
