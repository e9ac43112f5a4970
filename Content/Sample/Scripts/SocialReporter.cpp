/*
 * Runs a chain of asynchronous answers: sign in, load the achievements, report one, log the
 * result. Each callback starts the next request, so a failed sign-in ends the chain after its log
 * line. Start creates m_Platform, which the later callbacks use.
 */
#include "Content/Sample/Scripts/SocialReporter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using namespace NuvraEngine::SocialPlatforms;

// Finds the method by name with one parameter, which the compiler cannot check. The method must be
// registered at the end of the file, and its parameter must fit the Callback type.
template <class Callback>
Callback* CallbackTo(SocialReporter* target, const char* method)
{
    return static_cast<Callback*>(Nuvra::Vorpex::NewDelegate(
        Callback::VorpexClass(), target, Nuvra::ScriptingClassFindMethod(SocialReporter::VorpexClass(), method, 1)));
}

void Log(const std::string& text)
{
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(text.c_str()));
}

// A null string becomes an empty one, so callers can join the result without a test.
std::string Text(System::String* text)
{
    if (text == nullptr)
        return {};
    const auto utf8 = Nuvra::Vorpex::StringToUtf8(text);
    return std::string(utf8.data(), utf8.size());
}
} // namespace

void SocialReporter::Start()
{
    m_Platform = Nuvra::Vorpex::New<GameCenter::GameCenterPlatform>();
    m_Platform->Authenticate(m_Platform->get_localUser(), CallbackTo<SocialResultCallback>(this, "OnAuthenticated"));
}

void SocialReporter::OnAuthenticated(bool success)
{
    // The user is read on failure too, and a null name is then logged as empty.
    SocialLocalUser* user = m_Platform->get_localUser();
    Log(std::string("Social: authenticated ") + (success ? "True" : "False") + " as " + Text(user->get_userName()));
    if (success)
        m_Platform->LoadAchievements(CallbackTo<SocialAchievementsCallback>(this, "OnAchievements"));
}

void SocialReporter::OnAchievements(System::ArrayOf<SocialAchievement*>* achievements)
{
    Log("Social: " + std::to_string(achievements->GetLength()) + " stored achievements");
    // An empty list logs no entries, and the report below is still sent.
    for (int32_t i = 0; i < achievements->GetLength(); ++i)
        Log("Social: stored " + Text((*achievements)[i]->ToString()));
    m_Platform->ReportProgress(achievementId, 100.0, CallbackTo<SocialResultCallback>(this, "OnReported"));
}

void SocialReporter::OnReported(bool success)
{
    // The answer carries only a success flag, so the id comes from the field.
    Log("Social: achievement " + Text(achievementId) + " reported " + (success ? "True" : "False"));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SocialReporter, "Game", "SocialReporter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(achievementId, kFieldPublic)
    VORPEX_FIELD(m_Platform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnAuthenticated)
    VORPEX_METHOD(OnAchievements)
    VORPEX_METHOD(OnReported)
VORPEX_END_CLASS()
