#pragma once
// The game service's players: authentication of the local player with its
// photo, friends and other players with theirs. Results reach the managed
// GameCenterPlatform at once (clear, set, image) and through the queue
// (the batch's trigger). Each batch counts its own finished photos, so two
// overlapping batches both end. Main thread only.

#include <string>
#include <vector>

namespace Nuvra
{
class PlayerWrapper
{
public:
    static void authenticate();
    static void loadFriends();
    static void loadUserIds(const std::vector<std::string>& ids, bool friends);
    // Whether the sign-in screen the service handed over is up.
    static bool IsSignInScreenShown();
};
} // namespace Nuvra
