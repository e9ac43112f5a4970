// Native bodies of NuvraEngine.SocialPlatforms.GameCenter.GameCenterPlatform
// (static) and GcLeaderboard (its pointer field holds the native record).

#include "Classes/GameCenter/Bindings/GameCenterBindings.h"

#include "Classes/GameCenter/AchievementWrapper.h"
#include "Classes/GameCenter/GameCenterPlatformState.h"
#include "Classes/GameCenter/PlayerWrapper.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/SocialPlatforms/GameCenterPlatform.h"

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using NuvraEngine::Texture2D;
using NuvraEngine::SocialPlatforms::GameCenter::GcLeaderboard;

// Null and empty managed strings both come back as empty text, so a caller that must tell them
// apart tests the pointer itself. The length is passed on explicitly, so the copy does not stop at
// an embedded zero.
std::string Utf8(System::String* text)
{
    if (text == nullptr)
        return {};
    const EngineString utf8 = Vorpex::StringToUtf8(text);
    return std::string(utf8.data(), utf8.size());
}

// Keeps the order and length of the managed array: a null element becomes an empty entry, so {"a",
// null, "b"} gives three strings. A null array gives an empty list.
std::vector<std::string> Utf8List(System::ArrayOf<System::String*>* texts)
{
    std::vector<std::string> list;
    if (texts != nullptr)
        for (int32_t i = 0; i < texts->GetLength(); ++i)
            list.push_back(Utf8((*texts)[i]));
    return list;
}

// The first call fills the cached state, and the answer then holds until ResetGameCenterPlatform.
// The getters below test it first, so the && and ?: forms skip the service's player data when it
// is false.
bool Available()
{
    return GetGameCenterState().m_Available;
}

void GameCenter_Internal_Authenticate()
{
    PlayerWrapper::authenticate();
}

bool GameCenter_Internal_Authenticated()
{
    return Available() && Social::GetSocialService().IsAuthenticated();
}

System::String* GameCenter_Internal_UserName()
{
    // The text behind c_str() lives until the end of this whole expression even if GetAlias
    // returns a temporary, so it is still there while NewString reads it. Splitting the line would
    // need a named std::string.
    return Vorpex::NewString(Available() ? Social::GetSocialService().GetAlias().c_str() : "");
}

System::String* GameCenter_Internal_UserID()
{
    return Vorpex::NewString(Available() ? Social::GetSocialService().GetPlayerID().c_str() : "");
}

bool GameCenter_Internal_Underage()
{
    return Available() && Social::GetSocialService().IsUnderage();
}

// Returns the stored image only while the player is authenticated and the handle still has a
// target; otherwise a placeholder is made and stored. Without an authenticated player, each call
// therefore makes a new texture and replaces whatever image was stored.
Texture2D* GameCenter_Internal_UserImage()
{
    GameCenterPlatformState& state = GetGameCenterState();
    if (GameCenter_Internal_Authenticated() && state.m_LocalUserImage != 0)
        if (auto* image = static_cast<Texture2D*>(Vorpex::GCHandleTarget(state.m_LocalUserImage)))
            return image;
    Texture2D* placeholder = CreatePlaceholderUserTexture();
    // The old handle is freed before its number is overwritten; afterwards nothing would be left
    // to free it by.
    if (state.m_LocalUserImage != 0)
        Vorpex::GCHandleFree(state.m_LocalUserImage);
    state.m_LocalUserImage = Vorpex::GCHandleNew(placeholder, Vorpex::GCHandleKind::kStrong);
    return placeholder;
}

void GameCenter_Internal_LoadFriends()
{
    // Without an authenticated player the managed callback is called at once, inside this call,
    // with 0, which arrives as false if the method takes a bool.
    if (GameCenter_Internal_Authenticated())
        PlayerWrapper::loadFriends();
    else
        CallGameCenterMethod("FriendsCallbackWrapper", 0);
}

void GameCenter_Internal_LoadAchievementDescriptions()
{
    AchievementWrapper::loadAchievementDescriptions();
}

void GameCenter_Internal_LoadAchievements()
{
    AchievementWrapper::loadAchievements();
}

void GameCenter_Internal_ReportProgress(System::String* identifier, double progress)
{
    AchievementWrapper::reportProgress(progress, Utf8(identifier));
}

void GameCenter_Internal_ReportScore(int64_t score, System::String* identifier)
{
    ReportGameCenterScore(score, Utf8(identifier));
}

void GameCenter_Internal_LoadScores(System::String* identifier)
{
    LoadGameCenterScores(Utf8(identifier));
}

void GameCenter_Internal_ShowAchievementsUI()
{
    AchievementWrapper::showAchievementsUI();
}

void GameCenter_Internal_ShowLeaderboardUI()
{
    LeaderboardWrapper::showLeaderboardUI(nullptr, 2);
}

void GameCenter_Internal_LoadUsers(System::ArrayOf<System::String*>* userIds)
{
    // The request ends here when the service is unavailable: the ids are not converted and this
    // path makes no managed callback.
    if (!Available())
        return;
    PlayerWrapper::loadUserIds(Utf8List(userIds), false);
}

void GameCenter_Internal_ResetAllAchievements()
{
    AchievementWrapper::ResetAchievements();
}

void GameCenter_Internal_ShowDefaultAchievementBanner(bool value)
{
    AchievementWrapper::SetDefaultBanner(value);
}

void GameCenter_Internal_ShowSpecificLeaderboardUI(System::String* identifier, int32_t timeScope)
{
    // The local keeps the characters alive for the call. The null test is on the managed string
    // because Utf8 turns null into empty text: null goes on as nullptr, an empty identifier as a
    // pointer to "".
    const std::string text = Utf8(identifier);
    LeaderboardWrapper::showLeaderboardUI(identifier != nullptr ? text.c_str() : nullptr, timeScope);
}

void GcLeaderboard_Internal_LoadScores(GcLeaderboard* self, System::String* identifier, int32_t from, int32_t count,
                                       int32_t playerScope, int32_t timeScope)
{
    LoadLeaderboardScores(self, Utf8(identifier), from, count, playerScope, timeScope);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(GcLeaderboard* self, System::String* identifier, int32_t timeScope,
                                                System::ArrayOf<System::String*>* userIds)
{
    LoadLeaderboardScoresWithUsers(self, Utf8(identifier), timeScope, Utf8List(userIds));
}

bool GcLeaderboard_Loading(GcLeaderboard* self)
{
    return IsLeaderboardLoading(self);
}

void GcLeaderboard_Dispose(GcLeaderboard* self)
{
    DisposeLeaderboard(self);
}
} // namespace

void RegisterGameCenterBindings()
{
// One name makes both halves: GC_PLATFORM(Internal_UserName) binds
// GameCenterPlatform::Internal_UserName to GameCenter_Internal_UserName. A misspelt C++ function
// fails to compile, but the managed name is only a string, which the compiler cannot check.
#define GC_PLATFORM(name)                                                                                              \
    RegisterInternalCall("NuvraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #name, &GameCenter_##name)
    GC_PLATFORM(Internal_Authenticate);
    GC_PLATFORM(Internal_Authenticated);
    GC_PLATFORM(Internal_UserName);
    GC_PLATFORM(Internal_UserID);
    GC_PLATFORM(Internal_Underage);
    GC_PLATFORM(Internal_UserImage);
    GC_PLATFORM(Internal_LoadFriends);
    GC_PLATFORM(Internal_LoadAchievementDescriptions);
    GC_PLATFORM(Internal_LoadAchievements);
    GC_PLATFORM(Internal_ReportProgress);
    GC_PLATFORM(Internal_ReportScore);
    GC_PLATFORM(Internal_LoadScores);
    GC_PLATFORM(Internal_ShowAchievementsUI);
    GC_PLATFORM(Internal_ShowLeaderboardUI);
    GC_PLATFORM(Internal_LoadUsers);
    GC_PLATFORM(Internal_ResetAllAchievements);
    GC_PLATFORM(Internal_ShowDefaultAchievementBanner);
    GC_PLATFORM(Internal_ShowSpecificLeaderboardUI);
#undef GC_PLATFORM
    // Written out in full because the macro's prefixes fit only the platform class.
    RegisterInternalCall("NuvraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores",
                         &GcLeaderboard_Internal_LoadScores);
    RegisterInternalCall("NuvraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers",
                         &GcLeaderboard_Internal_LoadScoresWithUsers);
    RegisterInternalCall("NuvraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", &GcLeaderboard_Loading);
    RegisterInternalCall("NuvraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", &GcLeaderboard_Dispose);
}

void InstallGameCenterBindings()
{
    // Stays set for the process, so installing again, even after RemoveGameCenterPlatform, does
    // not add the registrar a second time.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddInternalCallRegistrar(&RegisterGameCenterBindings);
}
} // namespace Nuvra
