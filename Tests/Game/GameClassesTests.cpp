// The game's class registration: its classes are found by name in the
// content image with their fields, every list of that image (the sample's,
// the game's, the kits') shares it without a name between them, and a
// second class of a taken name is refused with an error naming it.

#include "Classes/GameProgramClasses.h"
#include "Content/Sample/Scripts/SampleScripts.h"
#include "Game/Core/ContentProbe.h"
#include "Game/GameClasses.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ClassRegistry.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingField.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/ScriptingType.h"
#include "Kits/Video/RegisterVideoClasses.h"
#include "Kits/Waypath/RegisterWaypathClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::ScriptingClass;
using Nuvra::Vorpex::ScriptingImage;

// A second class under the game's first class's managed name.
class ShadowingProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ShadowingProbe, NuvraEngine::ScriptBehaviour)
};

ScriptingImage& ContentImage()
{
    ScriptingImage* image = Nuvra::Vorpex::FindImage(NuvraEngine::kGameScriptImageName);
    EXPECT_NE(image, nullptr);
    return *image;
}

TEST(GameClasses, FirstClassIsFoundByNameWithItsFieldsInOrder)
{
    NuvraEngine::RegisterScriptingApiClasses();
    RegisterGameClasses();
    const ScriptingClass* probe = ContentImage().FindClass("Game", "ContentProbe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe, ContentProbe::VorpexClass());
    EXPECT_EQ(probe->m_Parent, NuvraEngine::ScriptBehaviour::VorpexClass());

    // One field of each kind content stores, in declaration order.
    const std::vector<std::pair<std::string, const ScriptingClass*>> expected = {
        {"count", Nuvra::Vorpex::ClassOf<int32_t>()},
        {"weight", Nuvra::Vorpex::ClassOf<float>()},
        {"armed", Nuvra::Vorpex::ClassOf<bool>()},
        {"label", Nuvra::Vorpex::ClassOf<System::String*>()},
        {"offset", NuvraEngine::Vector3::VorpexClass()},
        {"target", NuvraEngine::GameObject::VorpexClass()},
        {"steps", System::Collections::Generic::List<int32_t>::VorpexClass()},
    };
    ASSERT_EQ(probe->m_Fields.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index)
    {
        EXPECT_EQ(probe->m_Fields[index]->m_Name, expected[index].first);
        EXPECT_EQ(probe->m_Fields[index]->m_Type->m_Class, expected[index].second) << expected[index].first;
    }
}

TEST(GameClasses, EveryListOfTheContentImageRegistersWithoutACommonName)
{
    // The sample's and the game program's lists (the game's and the kits'
    // it carries) with the kits every player program registers, as the
    // data writer holds them all at once.
    Nuvra::LogCapture log;
    NuvraEngine::RegisterScriptingApiClasses();
    Game::RegisterSampleScripts();
    Nuvra::RegisterGameProgramClasses();
    Nuvra::RegisterWaypathClasses();
    Nuvra::RegisterVideoClasses();
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.m_Message.find("registered twice"), std::string::npos) << entry.m_Message;

    // Every class of the image is the one its name finds: a shadowed class
    // would leave its name answering another record.
    std::set<std::string> names;
    for (const ScriptingClass* klass : ContentImage().GetClasses())
    {
        EXPECT_TRUE(names.insert(klass->FullName()).second) << klass->FullName();
        if (klass->m_DeclaringClass == nullptr)
        {
            EXPECT_EQ(ContentImage().FindClass(klass->m_Namespace.c_str(), klass->m_Name.c_str()), klass)
                << klass->FullName();
        }
    }
    for (const char* name : {"Game.ContentProbe", "Game.Spinner", "Kite.ToolkitWidget", "Social.GameCenterPlugin"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST(GameClasses, ASecondClassOfATakenNameIsRefusedWithAnErrorNamingIt)
{
    RegisterGameClasses();
    Nuvra::LogCapture log;
    const ScriptingClass* shadow = ShadowingProbe::VorpexClass();
    ASSERT_NE(shadow, nullptr);

    // The name still finds the first class.
    EXPECT_EQ(ContentImage().FindClass("Game", "ContentProbe"), ContentProbe::VorpexClass());
    std::vector<std::string> errors;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        if (entry.m_LogType == Nuvra::kLogTypeError)
            errors.push_back(entry.m_Message);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Managed class 'Game.ContentProbe' is registered twice in 'GameScripts.dll': the second "
                         "registration is refused");
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::ShadowingProbe, "Game", "ContentProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
