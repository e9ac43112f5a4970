// The password cipher: a vector computed outside the game, round trips of
// texts, arrays and a file of several blocks, and the failures a wrong
// password, damaged text, a bad key size or a missing file give, with both
// files closed after a decryption that failed part-way.

#include "Game/World/Util/TextCipher.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/CryptographyExceptions.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::ManagedException;
using Bytes = TextCipher::Bytes;

// Hands over the unit count, so the text needs no terminator and a lone surrogate goes in as an
// ordinary unit.
System::String* S(const std::u16string& units) { return Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size()); }

// Copies by length, so a comparison covers the whole text, unpaired surrogates included. The text
// must not be null.
std::u16string Units(const System::String* text) { return std::u16string(text->GetChars(), text->GetLength()); }

// Makes a fresh managed array for each call, so the vector a test compares against later is
// untouched by the cipher. An empty vector gives an array of length 0, not null; the null data
// case passes nullptr itself.
Bytes* ToArray(const std::vector<uint8_t>& bytes)
{
    Bytes* array = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = bytes[i];
    return array;
}

std::vector<uint8_t> FromArray(const Bytes* array)
{
    return std::vector<uint8_t>(array->GetData(), array->GetData() + array->GetLength());
}

// Byte i is (i * 31 + 7) modulo 256: 7, 38, 69, up to 255 at i = 8, then 30 at i = 9. The run
// repeats after 256 bytes, and equal sizes give equal contents, so a test can rebuild its input.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    return bytes;
}

// The class of what the call raised, null when it raised nothing.
Nuvra::Vorpex::ScriptingClass* RaisedClass(const std::function<void()>& call, std::string* message = nullptr)
{
    // Only managed exceptions are turned into a result; another C++ exception passes through and
    // fails the test. Callers compare the returned class by pointer, so a subclass of the expected
    // one does not match.
    try
    {
        call();
    }
    catch (const ManagedException& raised)
    {
        // The assignment copies the characters before the temporary UTF-8 string ends with this
        // statement. When nothing is raised, the caller's message keeps its old contents.
        if (message != nullptr)
            *message = Nuvra::Vorpex::StringToUtf8(raised.GetException()->GetMessage()).c_str();
        return raised.GetException()->GetScriptingClass();
    }
    return nullptr;
}

// Reads Linux's list of this process's open descriptors. The iterator's own descriptor is counted
// too, but equally in each call, so two counts can still be compared.
size_t OpenDescriptors()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Stream buffer iterators take the bytes as they are, without skipping white space. A file that
// can't be opened gives an empty vector, which then shows up as a failed comparison.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening truncates an existing file, and the temporary stream flushes and closes at the end of
// the statement, so the bytes are on file before the cipher opens the path.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Owns one new directory and removes it with all its contents, including the partial output of a
// failed decryption. Don't copy an instance: each copy's destructor would remove the same
// directory.
struct TempFolder
{
    TempFolder()
    {
        // mkdtemp replaces the X characters in place, so the name must be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/text-cipher-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string File(const char* name) const { return path + "/" + name; }
    System::String* Managed(const char* name) const { return Nuvra::Vorpex::NewString(File(name).c_str()); }
    std::string path;
};

TEST(TextCipher, SealsTextAsAnOutsideVectorAndRoundTripsTexts)
{
    // Computed with PBKDF2-HMAC-SHA1 (the salt, 100 rounds) and AES-256-CBC
    // outside this code, over the text's UTF-16 little-endian bytes.
    System::String* password = S(u"correct horse");
    // Nine UTF-16 units are 18 bytes, padded to 32 and written as 44 Base64 characters. A change
    // to the derivation, the byte order or the padding changes this text.
    EXPECT_EQ(Units(TextCipher::EncryptText(S(u"K\u00e4rnan 42"), password)),
              u"+NxaAjS5HEu3AjY93vBfJM4hROa9sokzvDUFs3hUgHo=");

    // These are 0, 2 and 14 bytes of UTF-16, then a text with a surrogate pair and a lone high
    // surrogate. The last would not survive a detour through strict UTF-8.
    const std::u16string texts[] = {u"", u"a", u"seven b", u"\U0001F600 two units and a lone \xD800"};
    for (const std::u16string& text : texts)
    {
        System::String* sealed = TextCipher::EncryptText(S(text), password);
        EXPECT_EQ(Units(TextCipher::DecryptText(sealed, password)), text);
    }
}

TEST(TextCipher, ArraysRoundTripAtTheBlockEdgesAndTheKeyFormMatchesThePasswordForm)
{
    // A whole block gains a whole block of padding; one byte more, one less.
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 4096u})
    {
        const std::vector<uint8_t> plain = Pattern(size);
        Bytes* sealed = TextCipher::EncryptBytes(ToArray(plain), S(u"pw"));
        // The integer division gives 16 for sizes 0, 1 and 15, 32 for 16 and 17, and 4112 for
        // 4096.
        EXPECT_EQ(static_cast<size_t>(sealed->GetLength()), (size / 16 + 1) * 16) << size;
        EXPECT_EQ(FromArray(TextCipher::DecryptBytes(sealed, S(u"pw"))), plain) << size;
    }
    // The outside vector's derived key and IV, given directly, seal its
    // text's bytes to its cipher text.
    const std::vector<uint8_t> key = {0x4f, 0x42, 0x79, 0xa9, 0x2a, 0x1e, 0xbe, 0xa9, 0x7c, 0xb1, 0x81,
                                      0x60, 0x71, 0x99, 0x19, 0x8a, 0xa4, 0xc2, 0xde, 0x6c, 0xd6, 0x32,
                                      0xe8, 0xa0, 0xed, 0x2b, 0xb4, 0x62, 0x88, 0xbd, 0x9e, 0xfe};
    const std::vector<uint8_t> iv = {0x59, 0x3d, 0x26, 0x26, 0x1c, 0xf5, 0xde, 0xdb,
                                     0x41, 0x99, 0x4f, 0x11, 0x43, 0x93, 0x5e, 0x90};
    // Each pair is one UTF-16 unit with its low byte first, the layout EncryptText seals.
    const std::vector<uint8_t> text = {'K', 0, 0xe4, 0, 'r', 0, 'n', 0, 'a', 0, 'n', 0, ' ', 0, '4', 0, '2', 0};
    const std::vector<uint8_t> expected = {0xf8, 0xdc, 0x5a, 0x02, 0x34, 0xb9, 0x1c, 0x4b, 0xb7, 0x02, 0x36,
                                           0x3d, 0xde, 0xf0, 0x5f, 0x24, 0xce, 0x21, 0x44, 0xe6, 0xbd, 0xb2,
                                           0x89, 0x33, 0xbc, 0x35, 0x05, 0xb3, 0x78, 0x54, 0x80, 0x7a};
    Bytes* sealed = TextCipher::Encrypt(ToArray(text), ToArray(key), ToArray(iv));
    EXPECT_EQ(FromArray(sealed), expected);
    EXPECT_EQ(FromArray(TextCipher::Decrypt(sealed, ToArray(key), ToArray(iv))), text);
}

TEST(TextCipher, WrongPasswordsDamagedInputAndBadArgumentsRaiseTheirErrors)
{
    auto* cryptographic = Nuvra::Vorpex::ClassOf<System::Security::Cryptography::CryptographicException>();
    System::String* sealed = TextCipher::EncryptText(S(u"a secret of some length"), S(u"right"));
    std::string message;
    // The wrong key shows only because the last block decrypts to bytes that aren't valid padding.
    // About one wrong key in 256 yields valid padding by chance, so run this again after changing
    // the text or either password.
    EXPECT_EQ(RaisedClass([&] { TextCipher::DecryptText(sealed, S(u"wrong")); }, &message), cryptographic);
    EXPECT_EQ(message, "Padding is invalid and cannot be removed.");

    // 20 bytes seal to 32, and cutting 3 leaves 29, which is not a multiple of 16. The password is
    // right, so the length alone causes the error.
    std::vector<uint8_t> shortened = FromArray(TextCipher::EncryptBytes(ToArray(Pattern(20)), S(u"p")));
    shortened.resize(shortened.size() - 3);
    Bytes* cut = ToArray(shortened);
    struct Case
    {
        const char* what;
        std::function<void()> call;
        Nuvra::Vorpex::ScriptingClass* raises;
    };
    // Each case spoils one argument and keeps the rest valid: the 20-byte key comes with a 16-byte
    // IV, the 8-byte IV with a 32-byte key. The first lambda refers to the local array cut, so the
    // cases must run within this test.
    const Case cases[] = {
        {"cut short", [&] { TextCipher::DecryptBytes(cut, S(u"p")); }, cryptographic},
        {"not Base64", [] { TextCipher::DecryptText(S(u"no*base64"), S(u"p")); },
         Nuvra::Vorpex::ClassOf<System::FormatException>()},
        {"key of 20 bytes", [] { TextCipher::Encrypt(ToArray(Pattern(4)), ToArray(Pattern(20)), ToArray(Pattern(16))); },
         cryptographic},
        {"IV of 8 bytes", [] { TextCipher::Encrypt(ToArray(Pattern(4)), ToArray(Pattern(32)), ToArray(Pattern(8))); },
         cryptographic},
        {"null password", [] { TextCipher::EncryptText(S(u"x"), nullptr); },
         Nuvra::Vorpex::ClassOf<System::ArgumentNullException>()},
        {"null data", [] { TextCipher::EncryptBytes(nullptr, S(u"p")); },
         Nuvra::Vorpex::ClassOf<System::ArgumentNullException>()},
        {"missing file", [] { TextCipher::EncryptFile(S(u"/nonexistent/in"), S(u"/tmp/never-written"), S(u"p")); },
         Nuvra::Vorpex::ClassOf<System::IO::IOException>()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedClass(c.call), c.raises) << c.what;
}

TEST(TextCipher, FilesOfSeveralBlocksRoundTripReplaceTheOutputAndCloseOnAFailedDecryption)
{
    const TempFolder folder;
    // Not a multiple of the 4096-byte reading block, nor of the cipher's.
    const std::vector<uint8_t> plain = Pattern(3 * TextCipher::kFileBlockSize + 123);
    WriteFile(folder.File("plain"), plain);
    // A longer earlier output must not keep its tail.
    WriteFile(folder.File("back"), Pattern(5 * TextCipher::kFileBlockSize));

    TextCipher::EncryptFile(folder.Managed("plain"), folder.Managed("sealed"), S(u"file pw"));
    const std::vector<uint8_t> sealed = ReadFile(folder.File("sealed"));
    EXPECT_EQ(sealed.size(), (plain.size() / 16 + 1) * 16);
    // Decrypting the file's bytes in memory shows that the file form and the array form share one
    // format and one key derivation.
    EXPECT_EQ(FromArray(TextCipher::DecryptBytes(ToArray(sealed), S(u"file pw"))), plain);
    TextCipher::DecryptFile(folder.Managed("sealed"), folder.Managed("back"), S(u"file pw"));
    EXPECT_EQ(ReadFile(folder.File("back")), plain);

    // The wrong password fails only at the last block, after output was written.
    const size_t before = OpenDescriptors();
    EXPECT_EQ(RaisedClass([&] { TextCipher::DecryptFile(folder.Managed("sealed"), folder.Managed("bad"), S(u"nope")); }),
              Nuvra::Vorpex::ClassOf<System::Security::Cryptography::CryptographicException>());
    EXPECT_EQ(OpenDescriptors(), before);
}
} // namespace
} // namespace Game::Testing
