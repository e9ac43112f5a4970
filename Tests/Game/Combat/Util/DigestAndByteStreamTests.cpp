// The hand-written MD5 against RFC 1321's test suite and the platform's
// digest, its padding boundaries and null arguments; the little-endian
// reads at the end of the data and with a value cut short.

#include "Game/Combat/Util/ByteStreamUtil.h"
#include "Game/Combat/Util/Md5Util.h"
#include "Platform/Vorpex/Digests.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::ManagedException;

// The byte count goes along with the pointer, so the text's length comes from the string and not
// from a search for a terminator. The case of 1000 zero bytes rests on this.
System::String* S(const std::string& utf8)
{
    return Nuvra::Vorpex::NewString(utf8.c_str(), utf8.size());
}

// A null result turns into visible text, so it shows up as a failed comparison and not as a crash.
// The converted temporary lives until the end of the full expression, long enough for std::string
// to copy from it.
std::string Utf8(const System::String* text)
{
    return text == nullptr ? std::string("<null>") : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

// An empty string gives an array of length zero, never null, so hashing "" stays apart from the
// null argument case.
System::ArrayOf<uint8_t>* Bytes(const std::string& bytes)
{
    System::ArrayOf<uint8_t>* array = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(bytes.size()));
    // Each char goes through uint8_t, so a byte such as c3 arrives as 0xc3 even where char is
    // signed.
    for (size_t i = 0; i < bytes.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = static_cast<uint8_t>(bytes[i]);
    return array;
}

// The cast to unsigned char is required: std::tolower is undefined for a negative value other than
// EOF, which a signed char above 0x7f would be.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(Md5Util, MatchesTheRfcSuiteAndThePlatformDigestAcrossThePaddingBoundaries)
{
    struct Case
    {
        std::string message;
        const char* digest;
    };
    // A null digest means that the platform's digest supplies the expected value. The lengths
    // follow from the padding: one 0x80 byte and an 8-byte length close the message. 55 + 1 + 8 =
    // 64 fills one block exactly, while 56 + 1 + 8 = 65 spills into a second.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // 55, 56, 63, 64 and 65 bytes: the length field fits, just misses,
        // and the block boundary.
        {std::string(55, 'x'), nullptr},
        {std::string(56, 'x'), nullptr},
        {std::string(63, 'x'), nullptr},
        {std::string(64, 'x'), nullptr},
        {std::string(65, 'x'), nullptr},
        {std::string(1000, '\0'), nullptr},
    };
    for (const Case& c : cases)
    {
        const std::string expected = c.digest != nullptr ? c.digest : Vorpex::Md5Hex(c.message);
        // HashHex writes upper-case digits and the expected texts are lower case, hence Lower. The
        // library variant below is compared as it is, so its digits must be lower case already.
        EXPECT_EQ(Lower(Utf8(Md5Util::HashHex(Bytes(c.message)))), expected) << c.message.size() << " bytes";
        EXPECT_EQ(Utf8(Md5Util::HashHexLibrary(S(c.message))), expected) << c.message.size() << " bytes";
    }
    // Pins the upper case, which Lower hides in the loop above.
    EXPECT_EQ(Utf8(Md5Util::HashHex(S("abc"))), "900150983CD24FB0D6963F7D28E17F72");
    // The raw digest must have the same byte order as the hex text: d41d...427e starts with d4 at
    // index 0 and ends with 7e at index 15.
    const Md5Util::Digest empty = Md5Util::Hash(Bytes(""));
    EXPECT_EQ(empty[0], 0xd4);
    EXPECT_EQ(empty[15], 0x7e);
    // The text's encoding decides the bytes: "é" is c3 a9 in UTF-8, e9 00 in UTF-16.
    EXPECT_EQ(Utf8(Md5Util::HashHex(S("\xc3\xa9"), &TextEncoding::Utf8)), Utf8(Md5Util::HashHex(Bytes("\xc3\xa9"))));
    // The explicit length of 2 is needed: built from the bare literal, the string would stop at
    // the zero byte and hold e9 alone.
    EXPECT_EQ(Utf8(Md5Util::HashHex(S("\xc3\xa9"), &TextEncoding::Utf16)),
              Utf8(Md5Util::HashHex(Bytes(std::string("\xe9\x00", 2)))));
}

TEST(Md5Util, ANullArgumentRaisesTheArgumentNullErrorNamingIt)
{
    struct Case
    {
        const char* parameter;
        void (*call)();
    };
    // The casts on nullptr choose between the text and the byte array overloads. The encoding case
    // passes a valid text, so only the missing encoding can raise there.
    const Case cases[] = {
        {"text", [] { Md5Util::HashHex(static_cast<System::String*>(nullptr)); }},
        {"text", [] { Md5Util::HashHexLibrary(nullptr); }},
        {"encoding", [] { Md5Util::Hash(S("abc"), nullptr); }},
        {"data", [] { Md5Util::Hash(static_cast<System::ArrayOf<uint8_t>*>(nullptr)); }},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.call();
            // ADD_FAILURE does not leave the test, so the remaining cases still run after one that
            // raised nothing.
            ADD_FAILURE() << c.parameter << ": nothing raised";
        }
        catch (const ManagedException& raised)
        {
            // Compares the exact class, so a base or derived exception fails here as well.
            EXPECT_EQ(raised.GetException()->GetScriptingClass(),
                      Nuvra::Vorpex::ClassOf<System::ArgumentNullException>());
            EXPECT_NE(Utf8(raised.GetException()->GetMessage()).find(c.parameter), std::string::npos)
                << Utf8(raised.GetException()->GetMessage());
        }
    }
}

TEST(ByteStreamUtil, ReadsLittleEndianValuesGivesZeroAtTheEndAndRefusesAValueCutShort)
{
    // Ten bytes for reads of 4 + 4 + 2: 78 56 34 12 gives 0x12345678, four ff bytes give -1 as a
    // signed value, and 01 02 gives 0x0201. The reader then stands exactly at the end, where
    // further reads give zero and do not raise.
    const std::vector<uint8_t> bytes = {0x78, 0x56, 0x34, 0x12, 0xff, 0xff, 0xff, 0xff, 0x01, 0x02};
    ByteReader reader(bytes);
    EXPECT_EQ(ByteStreamUtil::ReadInt32OrZero(reader), 0x12345678);
    EXPECT_EQ(ByteStreamUtil::ReadInt32OrZero(reader), -1);
    EXPECT_EQ(ByteStreamUtil::ReadUInt16OrZero(reader), 0x0201);
    EXPECT_TRUE(ByteStreamUtil::IsAtEnd(reader));
    EXPECT_EQ(ByteStreamUtil::ReadUInt32OrZero(reader), 0u);
    EXPECT_EQ(ByteStreamUtil::ReadUInt16OrZero(reader), 0u);

    // One to three bytes left for a 4-byte value, one for a 2-byte value.
    for (size_t left : {1u, 2u, 3u})
    {
        // The first read takes four bytes and leaves the wanted remainder: for left = 3 the data
        // has 7 bytes and the second read finds 3 of the 4 it needs.
        const std::vector<uint8_t> data(4 + left, 0xaa);
        ByteReader cut(std::span<const uint8_t>(data.data(), data.size()));
        ByteStreamUtil::ReadUInt32OrZero(cut);
        EXPECT_THROW(ByteStreamUtil::ReadUInt32OrZero(cut), ManagedException) << left;
        // A refused read must not consume anything, so the position stays at 4, behind the first
        // value.
        EXPECT_EQ(cut.get_Position(), 4u) << "the cut value was read: " << left;
    }
    const uint8_t one[] = {7};
    ByteReader single(one);
    try
    {
        ByteStreamUtil::ReadUInt16OrZero(single);
        ADD_FAILURE() << "a single byte read as a 2-byte value";
    }
    catch (const ManagedException& raised)
    {
        EXPECT_EQ(raised.GetException()->GetScriptingClass(), Nuvra::Vorpex::ClassOf<System::ArgumentException>());
    }
    // The same rule for the 2-byte read: the single byte is still unread after the exception.
    EXPECT_EQ(single.get_Position(), 0u);
}
} // namespace
} // namespace Game::Testing
