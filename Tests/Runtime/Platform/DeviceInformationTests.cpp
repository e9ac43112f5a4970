// Device information: the generation, density and language tables, the
// machine's own answers, and the platform text conversions.

#include "Runtime/Platform/DeviceInformation.h"
#include "Runtime/Platform/PlatformStrings.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstring>
#include <string>

namespace Nuvra
{
namespace
{
TEST(DeviceInformation, GenerationAndDensityOfModelTexts)
{
    // One table drives both lookups: the density is asked for the generation just computed, so
    // each row checks the whole path from model text to DPI.
    struct Case
    {
        const char* m_Model;
        int32_t m_Generation;
        float m_DPI;
    };
    // A model absent from the table but of a known family gets that family's catch-all number, not
    // 0: "iPhone10,1" and "iPhone2,2" give 10001, "iPad5,0" gives 10002, "iPod9,1" gives 10003.
    // Other texts give generation 0, whose density is 0.
    const Case cases[] = {
        {"iPhone5,3", 17, 326},   {"iPhone5,2", 13, 326},   {"iPad4,7", 23, 326},     {"iPad4,4", 20, 326},
        {"iPad4,1", 19, 264},     {"iPad5,0", 10002, 264},  {"iPad6,5", 10002, 264},  {"iPhone7,1", 22, 401},
        {"iPhone7,2", 21, 326},   {"iPhone10,1", 10001, 326}, {"AppleTV5,3", 0, 0},   {"iPhone2,1", 3, 163},
        {"iPhone2,2", 10001, 326}, {"iPad5,3", 24, 264},    {"iPad6,8", 27, 264},     {"iPod9,1", 10003, 326},
        {"x86_64", 0, 0},         {"", 0, 0},
    };
    for (const Case& c : cases)
    {
        const int32_t generation = DeviceGenerationForModel(c.m_Model);
        EXPECT_EQ(generation, c.m_Generation) << c.m_Model;
        EXPECT_EQ(DeviceDPIForGeneration(generation), c.m_DPI) << c.m_Model;
    }
    EXPECT_EQ(DeviceGenerationForModel(nullptr), 0);
    EXPECT_TRUE(IsStylusCapableGeneration(27));
    EXPECT_TRUE(IsStylusCapableGeneration(30));
    EXPECT_FALSE(IsStylusCapableGeneration(24));
}

TEST(DeviceInformation, LanguageOfLanguageTexts)
{
    struct Case
    {
        const char* m_Language;
        int32_t m_Number;
    };
    // For Chinese the script or region decides: "zh-Hant" and "zh-HK" give 41, "zh-Hans-CN" gives
    // 40, bare "zh" gives 6. Unmatched and empty texts give 42.
    const Case cases[] = {{"zh-HK", 41}, {"zh-Hans-CN", 40}, {"zh-Hant", 41}, {"zh", 6},  {"iw", 17},
                          {"pt-BR", 28}, {"xx", 42},         {"sr-Latn", 31}, {"en-US", 10}, {"", 42}};
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageForCode(c.m_Language), c.m_Number) << c.m_Language;
    EXPECT_EQ(SystemLanguageForCode(nullptr), kSystemLanguageUnknown);
}

TEST(DeviceInformation, TheMachineAnswersAndTheAnswersAreKept)
{
    struct utsname names;
    ASSERT_EQ(uname(&names), 0);
    EXPECT_STREQ(GetDeviceModel(), names.machine);
    EXPECT_EQ(std::string(GetOperatingSystem().c_str()), std::string(names.sysname) + " " + names.release);
    EXPECT_EQ(GetProcessorType(), names.machine);
    EXPECT_EQ(GetProcessorCount(), DeviceProcessorCount());
    EXPECT_GT(GetSystemMemorySize(), 0);
    EXPECT_EQ(GetDeviceGeneration(), 0) << "no Linux machine is in the mobile table";
    // Both sides are C string pointers, so this compares addresses, not letters.
    EXPECT_EQ(GetDeviceModel(), GetDeviceModel()) << "one kept copy";

    const char* identifier = GetDeviceUniqueIdentifier();
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(std::strlen(identifier), 36u);
    // In the 36-character UUID form, index 14 holds the version digit, and 4 marks a random UUID.
    EXPECT_EQ(identifier[14], '4');
    EXPECT_EQ(GetDeviceUniqueIdentifier(), identifier);
    EXPECT_STRNE(DeviceAdvertisingIdentifier(), identifier);
}

TEST(PlatformStrings, OnlyValidTextCrosses)
{
    EXPECT_EQ(CStringToPlatformString(nullptr), "");
    // 0xC3 opens a two-byte UTF-8 sequence that 0x28 cannot continue. The valid "(" is dropped
    // along with it.
    EXPECT_EQ(CStringToPlatformString("\xC3\x28"), "");
    EXPECT_EQ(CStringToPlatformString("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(PlatformStringToStdString(nullptr), "");
    // The explicit length keeps just the first two bytes of a three-byte character.
    const EngineString cut("\xE2\x82", 2);
    EXPECT_EQ(PlatformStringToStdString(&cut), "");
    const EngineString text("ok");
    EXPECT_EQ(StdStringToPlatformString(text), "ok");
}
} // namespace
} // namespace Nuvra
