/*
 * Signs the local player in and turns the social service's player lists into managed user records.
 * Friend and user requests meet in ProcessUsers, which gives the managed side the count, then one
 * record per player with a placeholder image, and starts that player's photo load. A finished
 * photo replaces the placeholder on the main thread, and the last one of a batch queues the
 * trigger that ends the request. Failed and empty requests queue that trigger as well. Sign-in is
 * separate: a known outcome is answered at once, any other through the queue.
 */
#include "Classes/GameCenter/PlayerWrapper.h"

#include "Classes/GameCenter/GameCenterPlatformState.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptingAPI/SocialPlatforms/GameCenterPlatform.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace Nuvra
{
namespace
{
using Social::SocialPlayer;
using NuvraEngine::SocialPlatforms::GameCenter::GcUserProfileData;

// Set while the sign-in screen holds the focus, so that the next answer without a screen gives the
// focus back once.
bool s_SignInScreenShown = false;

// One batch of players whose photos load; its own count of finished photos.
struct PhotoBatch
{
    bool m_Friends = false;
    // Fixed before the first load starts, so a photo that answers at once cannot end the batch
    // early.
    int32_t m_Size = 0;
    // Counted inside main-thread work only, which is why it needs no lock.
    int32_t m_Finished = 0;
};

System::String* ManagedText(const std::string& text)
{
    return Vorpex::NewString(text.c_str());
}

void FireTrigger(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallbackNoArg("TriggerUsersCallbackWrapper");
}

// The callbacks share the batch, which keeps it alive after ProcessUsers has returned. A failed
// photo still yields a texture and still counts; otherwise the batch would never reach its size.
void LoadUserPhoto(const SocialPlayer& player, const std::shared_ptr<PhotoBatch>& batch, int32_t index)
{
    Social::GetSocialService().LoadPhoto(
        player.m_PlayerID, [batch, index](std::optional<Social::SocialImage> image, Social::SocialError error) {
            RunOnMainThread([batch, index, image = std::move(image), error = std::move(error)] {
                NuvraEngine::Texture2D* texture = PhotoResultToTexture(image, error);
                int32_t number = index;
                void* arguments[2] = {&texture, &number};
                CallGameCenterMethodWith(batch->m_Friends ? "SetFriendImage" : "SetUserImage", arguments, 2);
                // With three players the count runs 1, 2, 3, and only the third photo fires the
                // trigger, in whatever order they arrive.
                if (++batch->m_Finished == batch->m_Size)
                    FireTrigger(batch->m_Friends);
            });
        });
}

void ProcessUsers(const std::vector<SocialPlayer>& players, bool friends,
                  const std::function<bool(const SocialPlayer&)>& isFriend)
{
    const int32_t count = static_cast<int32_t>(players.size());
    // The count goes over before any index: for three players, clear with 3, then set 0, 1 and 2.
    CallGameCenterMethod(friends ? "ClearFriends" : "ClearUsers", count);
    auto batch = std::make_shared<PhotoBatch>();
    batch->m_Friends = friends;
    batch->m_Size = count;
    for (int32_t i = 0; i < count; ++i)
    {
        GcUserProfileData record{};
        record.alias = ManagedText(players[i].m_Alias);
        record.playerID = ManagedText(players[i].m_PlayerID);
        record.isFriend = isFriend(players[i]) ? 1 : 0;
        record.image = CreatePlaceholderUserTexture();
        int32_t index = i;
        void* arguments[2] = {&record, &index};
        CallGameCenterMethodWith(friends ? "SetFriends" : "SetUser", arguments, 2);
        // Started after the record is set; the other way round, a photo that answers at once would
        // be overwritten by the placeholder.
        LoadUserPhoto(players[i], batch, i);
    }
    // An empty batch has no photo to finish, so its trigger is fired here.
    if (count == 0)
        FireTrigger(friends);
}

void ProcessNonFriendUsers(const std::vector<SocialPlayer>& players, const std::optional<std::vector<SocialPlayer>>& friendPlayers)
{
    // Sorted byte-wise without duplicates, searched by halves.
    std::vector<std::string> friendIDs;
    if (friendPlayers)
        for (const SocialPlayer& player : *friendPlayers)
        {
            // With "a" and "c" held, "b" goes in before "c", while a second "c" is skipped. The
            // binary search below relies on this order.
            auto at = std::lower_bound(friendIDs.begin(), friendIDs.end(), player.m_PlayerID);
            if (at == friendIDs.end() || *at != player.m_PlayerID)
                friendIDs.insert(at, player.m_PlayerID);
        }
    ProcessUsers(players, false, [friendIDs](const SocialPlayer& player) {
        return std::binary_search(friendIDs.begin(), friendIDs.end(), player.m_PlayerID);
    });
}

// Can run more than once for one sign-in: first with the screen, then with the outcome.
// IsAuthenticated decides the outcome, not the error.
void AuthenticationAnswered(bool signInScreen)
{
    Social::SocialService& service = Social::GetSocialService();
    if (signInScreen)
    {
        s_SignInScreenShown = true;
        NotifyApplicationFocus(false);
        return;
    }
    if (s_SignInScreenShown)
    {
        NotifyApplicationFocus(true);
        s_SignInScreenShown = false;
    }
    if (!service.IsAuthenticated())
    {
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    service.LoadPhoto(service.GetPlayerID(), [](std::optional<Social::SocialImage> image, Social::SocialError error) {
        RunOnMainThread([image = std::move(image), error = std::move(error)] {
            GameCenterPlatformState& state = GetGameCenterState();
            // The strong handle would keep the earlier image alive if it were not freed before the
            // replacement.
            if (state.m_LocalUserImage != 0)
                Vorpex::GCHandleFree(state.m_LocalUserImage);
            state.m_LocalUserImage =
                Vorpex::GCHandleNew(PhotoResultToTexture(image, error), Vorpex::GCHandleKind::kStrong);
            // Queued after the image is stored, so the callback finds it in place. A failed photo
            // does not turn the sign-in into a failure.
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
        });
    });
}
} // namespace

bool PlayerWrapper::IsSignInScreenShown()
{
    return s_SignInScreenShown;
}

void PlayerWrapper::authenticate()
{
    Social::SocialService& service = Social::GetSocialService();
    if (!GetGameCenterState().m_Available)
    {
        CallGameCenterMethod("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (service.IsAuthenticated())
    {
        CallGameCenterMethod("AuthenticateCallbackWrapper", 1);
        return;
    }
    if (service.GetFeatures() & Social::kFeatureAuthenticateHandler)
        service.SetAuthenticateHandler(
            [](bool signInScreen, Social::SocialError) { AuthenticationAnswered(signInScreen); });
    else
        service.Authenticate([](Social::SocialError) { AuthenticationAnswered(false); });
}

void PlayerWrapper::loadFriends()
{
    Social::SocialService& service = Social::GetSocialService();
    if (service.GetFeatures() & Social::kFeatureFriendPlayers)
        service.LoadFriendPlayers([](std::optional<std::vector<SocialPlayer>> players, Social::SocialError error) {
            // Ends the request without a call to ClearFriends.
            if (!players || error)
            {
                FireTrigger(true);
                return;
            }
            ProcessUsers(*players, true, [](const SocialPlayer&) { return true; });
        });
    else
        service.LoadFriendIdentifiers([](std::optional<std::vector<std::string>> ids, Social::SocialError) {
            // A missing list becomes an empty one, which loadUserIds answers with the trigger
            // alone.
            loadUserIds(ids ? *ids : std::vector<std::string>(), true);
        });
}

void PlayerWrapper::loadUserIds(const std::vector<std::string>& ids, bool friends)
{
    if (ids.empty())
    {
        FireTrigger(friends);
        return;
    }
    Social::GetSocialService().LoadPlayers(
        ids, [friends](std::optional<std::vector<SocialPlayer>> players, Social::SocialError error) {
            if (!players || error)
            {
                if (error)
                    LogGameCenterError("Failed to load players %@\n", error);
                FireTrigger(friends);
                return;
            }
            if (friends)
            {
                ProcessUsers(*players, true, [](const SocialPlayer&) { return true; });
                return;
            }
            Social::SocialService& service = Social::GetSocialService();
            if (service.GetFeatures() & Social::kFeatureFriendPlayers)
            {
                // Copied because the friend list may answer after this callback's own players are
                // gone.
                std::vector<SocialPlayer> loaded = *players;
                service.LoadFriendPlayers(
                    [loaded](std::optional<std::vector<SocialPlayer>> friendPlayers, Social::SocialError) {
                        ProcessNonFriendUsers(loaded, friendPlayers);
                    });
                return;
            }
            ProcessUsers(*players, false, [](const SocialPlayer& player) { return player.m_IsFriend; });
        });
}
} // namespace Nuvra
