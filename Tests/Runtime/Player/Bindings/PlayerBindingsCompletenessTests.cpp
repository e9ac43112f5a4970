// The player's bindings cover every internal call of their managed classes
// that the API's list names, and register nothing the list does not name.

#include "Platform/Vorpex/InternalCalls.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Nuvra::PlayerBindingTests
{
namespace
{
// Checks both directions: from the API's list to the registrations for the classes named here,
// then from the registrations back to the whole list.
TEST(PlayerBindingsCompleteness, EveryCallOfThePlayersClassesIsRegistered)
{
    const std::map<std::string, std::vector<std::string>> listed = ScriptingTests::ReadListedInternalCallNames();
    // Stops here when the list could not be read, instead of failing once for each class below.
    ASSERT_FALSE(listed.empty());
    struct Expected
    {
        const char* m_Class;
        size_t m_Count;
    };
    // The counts pin the list itself. The loop below checks just the names it finds there, so a
    // call dropped from the list would otherwise go unnoticed. When a class gains or loses an
    // internal call in the list, its number here has to change too.
    for (const Expected& expected : {Expected{"NuvraEngine.Time", 12}, Expected{"NuvraEngine.PlayerPrefs", 10},
                                     Expected{"NuvraEngine.Application", 13}, Expected{"NuvraEngine.Profiler", 1},
                                     Expected{"NuvraEngine.QualitySettings", 3},
                                     Expected{"NuvraEngine.AsyncOperation", 7},
                                     Expected{"NuvraEngine.SceneManagement.SceneManager", 3},
                                     Expected{"NuvraEngine.SceneManagement.Scene", 1},
                                     Expected{"NuvraEngine.TextAsset", 2}, Expected{"NuvraEngine.Debug", 3},
                                     Expected{"NuvraEngine.Screen", 10}, Expected{"NuvraEngine.Input", 23},
                                     Expected{"NuvraEngine.TouchScreenKeyboard", 9},
                                     Expected{"NuvraEngine.Cursor", 2}, Expected{"NuvraEngine.SystemInfo", 19},
                                     Expected{"NuvraEngine.VR.VRSettings", 1},
                                     Expected{"NuvraEngine.iOS.ADBannerView", 6},
                                     Expected{"NuvraEngine.iOS.ADInterstitialAd", 1},
                                     Expected{"NuvraEngine.iOS.Device", 1}})
    {
        const auto found = listed.find(expected.m_Class);
        // Ends the test when the class is missing, because the iterator is dereferenced next.
        ASSERT_NE(found, listed.end()) << expected.m_Class;
        EXPECT_EQ(found->second.size(), expected.m_Count) << expected.m_Class;
        for (const std::string& name : found->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
    }

    // A misspelt registration name would never be called.
    std::map<std::string, bool> all;
    // Flattens the names of all classes into one lookup table. Only the presence of a key matters,
    // the bool is not read.
    for (const auto& [className, names] : listed)
        for (const std::string& name : names)
            all[name] = true;
    for (const std::string& name : Vorpex::GetInternalCallNames())
    {
        // rfind from position 0 can match only at the very start, which makes it a prefix test.
        // Names outside "NuvraEngine." may be registered without being in the list.
        const bool isApiName = name.rfind("NuvraEngine.", 0) == 0;
        EXPECT_TRUE(!isApiName || all.count(name) != 0) << "registered but not an internal call of the API: " << name;
    }
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
