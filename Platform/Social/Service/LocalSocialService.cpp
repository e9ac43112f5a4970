/*
 * Answers the engine's social requests from files in one folder: settings supply players,
 * achievement descriptions and boards, a store keeps progress and scores, and images are PNG
 * files. The constructor reads the settings before the store, and entries that fail validation are
 * logged and dropped. Requests capture their arguments by value and do their work later through
 * Post, so the shared lists are looked up when the work runs, not when the request is made.
 * Reports change the lists in memory and then rewrite the whole store through WriteStore. Several
 * requests answer with an error until SettleSignIn has set m_Authenticated.
 */
#include "Platform/Social/Service/LocalSocialService.h"

#include "Runtime/Core/Callbacks/MainThreadCallbackQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace Nuvra::Social
{
namespace
{
using Json = nlohmann::json;

// Limits on the outside files, checked before anything is made from them.
constexpr size_t kMaxSettingsBytes = 1u << 20;
// Byte limits are checked by ReadFileText before the buffer is allocated, so an oversized file
// costs no memory.
constexpr size_t kMaxStoreBytes = 8u << 20;
constexpr size_t kMaxImageBytes = 4u << 20;
// Applies to each settings list separately and to the store's achievements. The message in
// ReadSettings spells the number out as text, so change both together.
constexpr size_t kMaxEntries = 1000;
// Bounds both the score list read from the store and the list that ReportScores appends to in
// memory.
constexpr size_t kMaxStoredScores = 100000;
// Counted in bytes, not characters, so text with multi-byte UTF-8 characters reaches the limit
// sooner.
constexpr size_t kMaxTextBytes = 256;
constexpr int64_t kDefaultClockOrigin = 1'767'225'600; // 2026-01-01 00:00:00
constexpr int64_t kSecondsPerDay = 86400;
constexpr const char* kDefaultAlias = "Player";
constexpr const char* kDefaultPlayerID = "G:0000000001";
constexpr const char* kPlayerNotFound = "The requested player was not found.";

// Bad data is never fatal: the caller logs here and carries on with its defaults or with the next
// entry.
void LogBad(const std::string& file, const std::string& what)
{
    WarningString(FormatString("Social service: %s: %s (skipped)", file.c_str(), what.c_str()).c_str());
}

// The whole file when it exists and is at most limit bytes; else nothing,
// with error saying why (empty when the file is only missing).
std::optional<std::string> ReadFileText(const std::string& path, size_t limit, std::string& error)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    // Seeking to the end gives the size, which is checked before the string is sized from it. An
    // empty file passes and yields an empty string, which the JSON parse then rejects.
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    if (size < 0 || static_cast<size_t>(size) > limit)
    {
        error = "the file is larger than the service reads";
        return std::nullopt;
    }
    stream.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    stream.read(text.data(), size);
    if (!stream)
    {
        error = "the file could not be read";
        return std::nullopt;
    }
    return text;
}

// An identifier or a text of the files: a string of at most kMaxTextBytes
// with no control characters.
bool ReadText(const Json& object, const char* key, std::string& out, bool required)
{
    // A missing optional key succeeds and leaves out as it was, so callers preset their defaults.
    // A key that is present but has the wrong type always fails, even when it is optional.
    const auto found = object.find(key);
    if (found == object.end())
        return !required;
    if (!found->is_string())
        return false;
    const std::string& text = found->get_ref<const std::string&>();
    if (text.size() > kMaxTextBytes || (required && text.empty()))
        return false;
    // The unsigned type matters: with a signed char, UTF-8 bytes from 0x80 up would compare as
    // negative and be refused as control characters. Tabs and line breaks are refused too.
    for (unsigned char c : text)
        if (c < 0x20)
            return false;
    // Assigned only after every check, so a failed read leaves out untouched.
    out = text;
    return true;
}

// A missing key counts as success and keeps the caller's preset value. Only true and false are
// accepted; 0, 1 and strings fail.
bool ReadBool(const Json& object, const char* key, bool& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_boolean())
        return false;
    out = found->get<bool>();
    return true;
}

// Both bounds are inclusive, and a missing key keeps the preset value. A number written with a
// fraction, such as 3.0, is not an integer to the parser and fails.
bool ReadInt(const Json& object, const char* key, int64_t& out, int64_t low, int64_t high)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_number_integer())
        return false;
    const int64_t value = found->get<int64_t>();
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

// A plain file name inside the folder: no separators, no parent steps.
bool IsPlainFileName(const std::string& name)
{
    // Image names are appended to the folder path in ReadImage, so "icon.png" passes while
    // "art/icon.png" and ".." do not. Both kinds of slash are refused whatever the platform.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// Each byte is widened to 32 unsigned bits before shifting, which keeps the top byte out of a sign
// bit. The bytes 00 00 01 00 give 256.
uint32_t ReadBigEndian32(const unsigned char* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// The handle LoadBoard returns at once. It starts out loading, and the posted work clears the flag
// just before it answers, whether the answer is a result or an error.
class LocalBoard : public SocialBoard
{
public:
    bool IsLoading() const override { return m_Loading; }
    bool m_Loading = true;
};
} // namespace

// The order matters. The default local player is set first so that missing settings leave it in
// place, and the settings are read before the fallback clock is installed. A clock passed in wins
// over the settings' clockOrigin, which wins over the default origin. An empty folder stays empty,
// so file names are then relative to the working directory.
LocalSocialService::LocalSocialService(std::string folder, Poster poster, Clock clock)
    : m_Folder(std::move(folder)), m_Poster(std::move(poster)), m_Clock(std::move(clock)),
      m_Alive(std::make_shared<bool>(true))
{
    if (!m_Folder.empty() && m_Folder.back() != '/')
        m_Folder += '/';
    m_LocalPlayer.m_Player = SocialPlayer{kDefaultAlias, kDefaultPlayerID, false};
    int64_t origin = kDefaultClockOrigin;
    ReadSettings();
    if (!m_Clock)
        m_Clock = [origin] { return origin + static_cast<int64_t>(GetTimeSinceStartup()); };
    ReadStore();
}

// Work still queued holds only a weak reference to this flag, so after destruction it finds the
// flag gone or false and does nothing.
LocalSocialService::~LocalSocialService()
{
    *m_Alive = false;
}

// Every deferred answer goes through here. The work captures this, so it is wrapped in a check of
// the alive flag. The check and the work are not one atomic step, so the service has to be
// destroyed on the thread that runs the work.
void LocalSocialService::Post(std::function<void()> work)
{
    // A weak pointer, because a strong one in the closure would keep the flag alive after the
    // service and leave the destructor's write as the only signal.
    std::weak_ptr<bool> alive = m_Alive;
    auto guarded = [alive, work = std::move(work)] {
        const auto flag = alive.lock();
        if (flag != nullptr && *flag)
            work();
    };
    // A poster given at construction replaces the main thread queue entirely and decides when the
    // work runs.
    if (m_Poster)
    {
        m_Poster(std::move(guarded));
        return;
    }
    struct Completion : MainThreadCallback
    {
        explicit Completion(std::function<void()> run) : m_Run(std::move(run)) {}
        void Run() override { m_Run(); }
        std::function<void()> m_Run;
    };
    PostMainThreadCallback(NUVRA_NEW(Completion, kMemMessageLoop)(std::move(guarded)));
}

// Settings and store files

void LocalSocialService::ReadSettings()
{
    const std::string path = m_Folder + kSettingsFileName;
    std::string error;
    const std::optional<std::string> text = ReadFileText(path, kMaxSettingsBytes, error);
    if (!text)
    {
        if (!error.empty())
            LogBad(kSettingsFileName, error);
        return;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that is tested below.
    const Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        LogBad(kSettingsFileName, "not a JSON object");
        return;
    }
    // Fills a scratch entry that the caller stores only on success, so a half-read player never
    // reaches the lists. The object test comes first because the readers look keys up in the
    // entry.
    auto readPlayer = [&](const Json& entry, PlayerEntry& player) {
        return entry.is_object() && ReadText(entry, "alias", player.m_Player.m_Alias, true) &&
               ReadText(entry, "playerID", player.m_Player.m_PlayerID, true) &&
               ReadBool(entry, "friend", player.m_Player.m_IsFriend) &&
               ReadText(entry, "photo", player.m_PhotoFile, false) &&
               (player.m_PhotoFile.empty() || IsPlainFileName(player.m_PhotoFile));
    };
    // Has to be read before "players", whose entries are compared with the local player's
    // identifier.
    if (const auto local = root.find("localPlayer"); local != root.end())
    {
        PlayerEntry player;
        bool underage = false;
        if (readPlayer(*local, player) && ReadBool(*local, "underage", underage))
        {
            m_LocalPlayer = player;
            // The local player is never their own friend, whatever the entry says. This keeps them
            // out of Friends, and LoadBoard adds them separately.
            m_LocalPlayer.m_Player.m_IsFriend = false;
            m_Underage = underage;
        }
        else
            LogBad(kSettingsFileName, "the local player entry is not valid");
    }
    // A list that is too long or not a list is dropped whole, while a bad entry is dropped alone
    // and reported by its zero-based index. A missing list is no error.
    auto readArray = [&](const char* key, auto&& readOne) {
        const auto found = root.find(key);
        if (found == root.end())
            return;
        if (!found->is_array() || found->size() > kMaxEntries)
        {
            LogBad(kSettingsFileName, std::string("\"") + key + "\" is not a list of at most 1000 entries");
            return;
        }
        for (size_t i = 0; i < found->size(); ++i)
            if (!readOne((*found)[i]))
                LogBad(kSettingsFileName, FormatString("entry %zu of \"%s\" is not valid", i, key).c_str());
    };
    // Player identifiers are unique: an entry repeating the local player or an earlier entry is
    // refused, so the first one wins and FindPlayer has a single answer.
    readArray("players", [&](const Json& entry) {
        PlayerEntry player;
        if (!readPlayer(entry, player) || player.m_Player.m_PlayerID == m_LocalPlayer.m_Player.m_PlayerID ||
            FindPlayer(player.m_Player.m_PlayerID) != nullptr)
            return false;
        m_Players.push_back(std::move(player));
        return true;
    });
    readArray("achievements", [&](const Json& entry) {
        InfoEntry info;
        int64_t points = 0;
        if (!entry.is_object() || !ReadText(entry, "identifier", info.m_Info.m_Identifier, true) ||
            !ReadText(entry, "title", info.m_Info.m_Title, false) ||
            !ReadText(entry, "achievedDescription", info.m_Info.m_AchievedDescription, false) ||
            !ReadText(entry, "unachievedDescription", info.m_Info.m_UnachievedDescription, false) ||
            !ReadBool(entry, "hidden", info.m_Info.m_Hidden) || !ReadInt(entry, "maximumPoints", points, 0, 1000) ||
            !ReadText(entry, "image", info.m_ImageFile, false) ||
            (!info.m_ImageFile.empty() && !IsPlainFileName(info.m_ImageFile)))
            return false;
        // The narrowing loses nothing, because ReadInt has already held the value to 0 to 1000.
        info.m_Info.m_MaximumPoints = static_cast<int32_t>(points);
        m_Infos.push_back(std::move(info));
        return true;
    });
    readArray("leaderboards", [&](const Json& entry) {
        std::string identifier, title;
        if (!entry.is_object() || !ReadText(entry, "identifier", identifier, true) ||
            !ReadText(entry, "title", title, false))
            return false;
        // A repeated identifier replaces the earlier title. A board needs no entry here to accept
        // scores; the entry only supplies the title in LoadBoard.
        m_BoardTitles[identifier] = title;
        return true;
    });
    if (const auto settings = root.find("settings"); settings != root.end())
    {
        int64_t origin = kDefaultClockOrigin;
        if (!settings->is_object() || !ReadBool(*settings, "refuseSignIn", m_RefusesSignIn) ||
            !ReadBool(*settings, "signInScreen", m_HandsSignInScreen) ||
            !ReadInt(*settings, "clockOrigin", origin, 0, int64_t{1} << 40))
            LogBad(kSettingsFileName, "the settings entry is not valid");
        else if (!m_Clock)
            m_Clock = [origin] { return origin + static_cast<int64_t>(GetTimeSinceStartup()); };
    }
}

// Runs once, from the constructor. Unlike the settings lists, a list here that is missing, too
// long or of the wrong type is passed over without a log entry.
void LocalSocialService::ReadStore()
{
    std::string error;
    const std::optional<std::string> text = ReadFileText(m_Folder + kStoreFileName, kMaxStoreBytes, error);
    if (!text)
    {
        if (!error.empty())
            LogBad(kStoreFileName, error);
        return;
    }
    const Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        LogBad(kStoreFileName, "not a JSON object");
        return;
    }
    if (const auto list = root.find("achievements"); list != root.end() && list->is_array() &&
                                                       list->size() <= kMaxEntries)
        for (const Json& entry : *list)
        {
            SocialAchievementState state;
            int64_t date = 0;
            if (!entry.is_object() || !ReadText(entry, "identifier", state.m_Identifier, true) ||
                !entry.contains("percent") || !entry["percent"].is_number() ||
                !ReadInt(entry, "date", date, INT32_MIN, INT32_MAX))
            {
                LogBad(kStoreFileName, "an achievement entry is not valid");
                continue;
            }
            // Completion is not stored but worked out again from the percentage, so the two cannot
            // disagree. A stored 130 becomes 100 and counts as completed.
            state.m_PercentComplete = std::clamp(entry["percent"].get<double>(), 0.0, 100.0);
            state.m_Completed = state.m_PercentComplete >= 100.0;
            state.m_LastReportedDate = date;
            // Keyed by identifier, so the last of several entries for one achievement wins.
            m_Achievements[state.m_Identifier] = state;
        }
    if (const auto list = root.find("scores"); list != root.end() && list->is_array() &&
                                                 list->size() <= kMaxStoredScores)
        for (const Json& entry : *list)
        {
            SocialScoreEntry score;
            int64_t date = 0;
            if (!entry.is_object() || !ReadText(entry, "board", score.m_BoardIdentifier, true) ||
                !ReadText(entry, "player", score.m_PlayerID, true) || !entry.contains("value") ||
                !entry["value"].is_number_integer() || !ReadInt(entry, "date", date, INT32_MIN, INT32_MAX))
            {
                LogBad(kStoreFileName, "a score entry is not valid");
                continue;
            }
            // The store keeps only the board name. The category always mirrors it, as it does for
            // scores added by ReportScores.
            score.m_Category = score.m_BoardIdentifier;
            score.m_Value = entry["value"].get<int64_t>();
            score.m_Date = date;
            m_Scores.push_back(std::move(score));
        }
}

// Writes the complete state each time rather than appending. Fields that can be derived, such as
// completion, category and rank, are left out, so a field that must survive a restart has to be
// added both here and in ReadStore.
bool LocalSocialService::WriteStore()
{
    Json root = Json::object();
    Json achievements = Json::array();
    for (const auto& [identifier, state] : m_Achievements)
        achievements.push_back(
            {{"identifier", identifier}, {"percent", state.m_PercentComplete}, {"date", state.m_LastReportedDate}});
    Json scores = Json::array();
    for (const SocialScoreEntry& score : m_Scores)
        scores.push_back({{"board", score.m_BoardIdentifier},
                          {"player", score.m_PlayerID},
                          {"value", score.m_Value},
                          {"date", score.m_Date}});
    root["achievements"] = std::move(achievements);
    root["scores"] = std::move(scores);
    // A crash while writing leaves the previous store whole.
    const std::string path = m_Folder + kStoreFileName;
    // The temporary file sits beside the store, so the rename stays within one file system.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << root.dump(1);
        if (!stream)
        {
            ErrorString(FormatString("Social service: %s could not be written", temporary.c_str()).c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ErrorString(FormatString("Social service: %s could not be replaced", path.c_str()).c_str());
        // The old store is still in place at this point; only the unused temporary file is
        // removed. The change stays in memory and goes out with the next successful write.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Returns the undecoded file bytes along with the size from the PNG header. On failure error names
// the file; on success it is left as the caller passed it.
std::optional<SocialImage> LocalSocialService::ReadImage(const std::string& file, SocialError& error) const
{
    std::string readError;
    std::optional<std::string> bytes = ReadFileText(m_Folder + file, kMaxImageBytes, readError);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size in points is the PNG's own size; decoding is the engine's.
    if (!bytes || bytes->size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes->begin(),
                                                     [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
    {
        error = "The image " + file + " could not be read.";
        return std::nullopt;
    }
    const auto* header = reinterpret_cast<const unsigned char*>(bytes->data());
    SocialImage image;
    // A PNG starts with an 8-byte signature, a 4-byte chunk length and a 4-byte chunk type, so the
    // width is at offset 16 and the height at 20. That is why at least 24 bytes are required
    // above.
    image.m_Width = static_cast<float>(ReadBigEndian32(header + 16));
    image.m_Height = static_cast<float>(ReadBigEndian32(header + 20));
    image.m_Png.assign(bytes->begin(), bytes->end());
    return image;
}

// The pointer refers into the service's own data and is null for an unknown identifier. Growing
// m_Players can invalidate it, so use it at once and do not keep it.
const LocalSocialService::PlayerEntry* LocalSocialService::FindPlayer(const std::string& playerID) const
{
    if (playerID == m_LocalPlayer.m_Player.m_PlayerID)
        return &m_LocalPlayer;
    for (const PlayerEntry& player : m_Players)
        if (player.m_Player.m_PlayerID == playerID)
            return &player;
    return nullptr;
}

std::vector<SocialPlayer> LocalSocialService::Friends() const
{
    std::vector<SocialPlayer> friends;
    for (const PlayerEntry& player : m_Players)
        if (player.m_Player.m_IsFriend)
            friends.push_back(player.m_Player);
    return friends;
}

// Sign-in

void LocalSocialService::SettleSignIn(AuthenticateHandler handler, ErrorCompletion completion, bool screenShown)
{
    // The screen step needs a handler to show it, so Authenticate, which passes none, goes
    // straight to the answer. Someone already signed in is not shown the screen again.
    if (m_HandsSignInScreen && !screenShown && !m_Authenticated && handler)
    {
        // The screen first; the answer follows a frame later.
        Post([this, handler] {
            // The first argument asks the handler to show the screen; the final answer passes
            // false. Passing screenShown as true on the next line stops this branch from being
            // taken again.
            handler(true, std::nullopt);
            SettleSignIn(handler, nullptr, true);
        });
        return;
    }
    // The flag is set before the callbacks run, so a callback can issue requests that need
    // sign-in.
    Post([this, handler, completion] {
        SocialError error;
        if (m_RefusesSignIn)
            error = "The local player could not be signed in.";
        else
            m_Authenticated = true;
        if (handler)
            handler(false, error);
        if (completion)
            completion(error);
    });
}

void LocalSocialService::SetAuthenticateHandler(AuthenticateHandler handler)
{
    SettleSignIn(std::move(handler), nullptr, false);
}

void LocalSocialService::Authenticate(ErrorCompletion completion)
{
    SettleSignIn(nullptr, std::move(completion), false);
}

// Players

void LocalSocialService::LoadPhoto(const std::string& playerID, ImageCompletion completion)
{
    // The player is looked up inside the work rather than before posting, so no pointer into the
    // lists is held across the delay. Signing in is not required for photos.
    Post([this, playerID, completion] {
        const PlayerEntry* player = FindPlayer(playerID);
        if (player == nullptr)
        {
            completion(std::nullopt, std::string(kPlayerNotFound));
            return;
        }
        // A player without a photo file has no photo, and that is no error.
        if (player->m_PhotoFile.empty())
        {
            completion(std::nullopt, std::nullopt);
            return;
        }
        SocialError error;
        std::optional<SocialImage> image = ReadImage(player->m_PhotoFile, error);
        completion(std::move(image), error);
    });
}

void LocalSocialService::LoadFriendPlayers(PlayersCompletion completion)
{
    Post([this, completion] {
        if (!m_Authenticated)
        {
            completion(std::nullopt, std::string("The local player is not signed in."));
            return;
        }
        completion(Friends(), std::nullopt);
    });
}

void LocalSocialService::LoadFriendIdentifiers(IdentifiersCompletion completion)
{
    Post([this, completion] {
        if (!m_Authenticated)
        {
            completion(std::nullopt, std::string("The local player is not signed in."));
            return;
        }
        std::vector<std::string> identifiers;
        for (const SocialPlayer& player : Friends())
            identifiers.push_back(player.m_PlayerID);
        completion(std::move(identifiers), std::nullopt);
    });
}

void LocalSocialService::LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion)
{
    Post([this, playerIDs, completion] {
        std::vector<SocialPlayer> players;
        // Results follow the order of the request, and unknown identifiers are left out. It is an
        // error only when none of the requested players is found; an empty request succeeds with
        // an empty list.
        for (const std::string& identifier : playerIDs)
            if (const PlayerEntry* player = FindPlayer(identifier))
                players.push_back(player->m_Player);
        if (players.empty() && !playerIDs.empty())
        {
            completion(std::nullopt, std::string(kPlayerNotFound));
            return;
        }
        completion(std::move(players), std::nullopt);
    });
}

// Achievements

void LocalSocialService::LoadAchievements(AchievementsCompletion completion)
{
    Post([this, completion] {
        if (!m_Authenticated)
        {
            completion({}, std::string("The local player is not signed in."));
            return;
        }
        std::vector<SocialAchievementState> states;
        for (const auto& [identifier, state] : m_Achievements)
        {
            // The hidden flag belongs to the settings, not the store, so it is filled into a copy
            // here. The stored state keeps its own value.
            SocialAchievementState copy = state;
            for (const InfoEntry& info : m_Infos)
                if (info.m_Info.m_Identifier == identifier)
                    copy.m_Hidden = info.m_Info.m_Hidden;
            states.push_back(copy);
        }
        completion(std::move(states), std::nullopt);
    });
}

void LocalSocialService::ReportAchievement(const SocialAchievementState& achievement, ErrorCompletion completion)
{
    Post([this, achievement, completion] {
        // NaN is refused before the map is touched, because clamping would not remove it and it
        // would make every later comparison false.
        if (!m_Authenticated || achievement.m_Identifier.empty() || std::isnan(achievement.m_PercentComplete))
        {
            completion(std::string("The achievement could not be reported."));
            return;
        }
        SocialAchievementState& stored = m_Achievements[achievement.m_Identifier];
        // The lookup above creates an entry for a new achievement, and its empty identifier marks
        // it as new. The -1 lies below any valid report, so a first report of 0 is stored as 0.
        const double before = stored.m_Identifier.empty() ? -1.0 : stored.m_PercentComplete;
        stored.m_Identifier = achievement.m_Identifier;
        // The service keeps the highest progress ever reported.
        stored.m_PercentComplete = std::max(before, std::clamp(achievement.m_PercentComplete, 0.0, 100.0));
        stored.m_Completed = stored.m_PercentComplete >= 100.0;
        stored.m_LastReportedDate = m_Clock();
        // Logs only on the report that crosses to 100; reporting a completed achievement again
        // finds before at 100 and stays silent.
        if (achievement.m_ShowsCompletionBanner && before < 100.0 && stored.m_Completed)
            LogString(FormatString("Achievement completed: %s", achievement.m_Identifier.c_str()).c_str());
        completion(WriteStore() ? SocialError() : SocialError("The achievement store could not be written."));
    });
}

void LocalSocialService::ResetAchievements(ErrorCompletion completion)
{
    Post([this, completion] {
        if (!m_Authenticated)
        {
            completion(std::string("The local player is not signed in."));
            return;
        }
        // Clears progress only. The descriptions come from the settings and the scores are
        // separate, so both remain.
        m_Achievements.clear();
        completion(WriteStore() ? SocialError() : SocialError("The achievement store could not be written."));
    });
}

void LocalSocialService::LoadAchievementInfos(InfosCompletion completion)
{
    Post([this, completion] {
        std::vector<SocialAchievementInfo> infos;
        for (const InfoEntry& info : m_Infos)
            infos.push_back(info.m_Info);
        completion(std::move(infos), std::nullopt);
    });
}

void LocalSocialService::LoadAchievementImage(const std::string& identifier, ImageCompletion completion)
{
    Post([this, identifier, completion] {
        for (const InfoEntry& info : m_Infos)
            if (info.m_Info.m_Identifier == identifier)
            {
                SocialError error;
                // Having no image is an error here, whereas LoadPhoto treats a missing photo as a
                // normal empty answer.
                if (info.m_ImageFile.empty())
                    error = "The achievement has no image.";
                std::optional<SocialImage> image =
                    info.m_ImageFile.empty() ? std::nullopt : ReadImage(info.m_ImageFile, error);
                completion(std::move(image), error);
                return;
            }
        completion(std::nullopt, std::string("The achievement is not known."));
    });
}

// Scores and boards

void LocalSocialService::ReportScores(const std::vector<SocialScoreEntry>& scores, ErrorCompletion completion)
{
    Post([this, scores, completion] {
        if (!m_Authenticated)
        {
            completion(std::string("The local player is not signed in."));
            return;
        }
        // Taken by value because the fields are filled in below. The player and date are always
        // the service's own, so whatever the caller put there is replaced.
        for (SocialScoreEntry score : scores)
        {
            // Callers may name the board in either field; the board identifier wins when both are
            // set.
            if (score.m_BoardIdentifier.empty())
                score.m_BoardIdentifier = score.m_Category;
            if (score.m_BoardIdentifier.empty() || m_Scores.size() >= kMaxStoredScores)
            {
                completion(std::string("The score could not be reported."));
                return;
            }
            score.m_Category = score.m_BoardIdentifier;
            score.m_PlayerID = m_LocalPlayer.m_Player.m_PlayerID;
            score.m_Date = m_Clock();
            m_Scores.push_back(std::move(score));
        }
        completion(WriteStore() ? SocialError() : SocialError("The score store could not be written."));
    });
}

void LocalSocialService::ReportScore(const SocialScoreEntry& score, ErrorCompletion completion)
{
    ReportScores({score}, std::move(completion));
}

// Returns the handle immediately and ranks the scores later. The work reads the lists when it
// runs, so scores reported before then are included. Signing in is not required.
std::shared_ptr<SocialBoard> LocalSocialService::LoadBoard(const SocialBoardQuery& query, BoardCompletion completion)
{
    auto board = std::make_shared<LocalBoard>();
    // Held weakly so that the pending work does not keep the board alive. If the caller drops it,
    // the completion still runs and only the loading flag is skipped.
    std::weak_ptr<LocalBoard> weakBoard = board;
    Post([this, query, completion, weakBoard] {
        if (auto loading = weakBoard.lock())
            loading->m_Loading = false;
        if (query.m_Identifier.empty() || query.m_RangeFrom < 1 || query.m_RangeCount < 1)
        {
            completion({}, std::string("The leaderboard request is not valid."));
            return;
        }
        const int64_t now = m_Clock();
        // Scope 0 covers the last 86400 seconds and scope 1 the last seven days, counted back from
        // now rather than from midnight. Any other value takes every score. A score exactly at the
        // limit is kept.
        const int64_t oldest = query.m_TimeScope == 0 ? now - kSecondsPerDay
                               : query.m_TimeScope == 1 ? now - 7 * kSecondsPerDay
                                                        : INT64_MIN;
        // Explicit identifiers take precedence over the friends scope. An empty set means no
        // filter, which cannot be confused with having no friends, because the friends scope
        // always inserts the local player.
        std::set<std::string> players(query.m_PlayerIDs.begin(), query.m_PlayerIDs.end());
        if (query.m_PlayerIDs.empty() && query.m_PlayerScope == 1)
        {
            players.insert(m_LocalPlayer.m_Player.m_PlayerID);
            for (const SocialPlayer& player : Friends())
                players.insert(player.m_PlayerID);
        }
        // Each player's best score of the scope.
        std::map<std::string, SocialScoreEntry> best;
        for (const SocialScoreEntry& score : m_Scores)
        {
            if (score.m_BoardIdentifier != query.m_Identifier || score.m_Date < oldest)
                continue;
            if (!players.empty() && players.count(score.m_PlayerID) == 0)
                continue;
            // emplace keeps an existing entry, so the first score seen stands unless a later one
            // is strictly higher. On equal values the earlier stored score and its date remain.
            auto [at, added] = best.emplace(score.m_PlayerID, score);
            if (!added && score.m_Value > at->second.m_Value)
                at->second = score;
        }
        std::vector<SocialScoreEntry> ranked;
        for (auto& [player, score] : best)
            ranked.push_back(score);
        // The map yields players in identifier order and the sort is stable, so tied players stay
        // in that order and the ranking is repeatable. They still get different ranks: values 50,
        // 50 and 30 rank 1, 2 and 3.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const SocialScoreEntry& a, const SocialScoreEntry& b) { return a.m_Value > b.m_Value; });
        SocialBoardResult result;
        for (size_t i = 0; i < ranked.size(); ++i)
        {
            ranked[i].m_Rank = static_cast<int32_t>(i + 1);
            ranked[i].m_FormattedValue = std::to_string(ranked[i].m_Value);
            // Taken from the full ranking, so the local player's score is reported even when it
            // lies outside the requested range.
            if (ranked[i].m_PlayerID == m_LocalPlayer.m_Player.m_PlayerID)
                result.m_LocalPlayerScore = ranked[i];
        }
        result.m_MaxRange = static_cast<uint32_t>(ranked.size());
        // The range starts at 1. With 15 ranked scores, a start of 11 and a count of 10 give
        // indices 10 to 14, ranks 11 to 15, while m_MaxRange stays 15. A start past the end gives
        // an empty list and no error.
        const size_t from = static_cast<size_t>(query.m_RangeFrom - 1);
        for (size_t i = from; i < ranked.size() && i < from + static_cast<size_t>(query.m_RangeCount); ++i)
            result.m_Scores.push_back(ranked[i]);
        if (const auto title = m_BoardTitles.find(query.m_Identifier); title != m_BoardTitles.end())
            result.m_Title = title->second;
        completion(std::move(result), std::nullopt);
    });
    return board;
}

// The screen

void LocalSocialService::PresentScreen(int32_t viewState, const std::string& board, int32_t timeScope,
                                       std::function<void()> finished)
{
    // Nothing is drawn here: the request is recorded and logged, and the callback is held until
    // DismissScreen.
    m_ScreenPresented = true;
    m_ScreenViewState = viewState;
    m_ScreenBoard = board;
    m_ScreenTimeScope = timeScope;
    m_ScreenFinished = std::move(finished);
    LogString(FormatString("Social service: %s screen presented", viewState == 1 ? "achievements" : "leaderboards")
                  .c_str());
}

void LocalSocialService::DismissScreen()
{
    if (!m_ScreenPresented)
        return;
    m_ScreenPresented = false;
    // The callback is moved out and the state cleared before the call, so a callback that presents
    // another screen does not have its new state overwritten. A second dismissal returns early, so
    // the callback runs once.
    std::function<void()> finished = std::move(m_ScreenFinished);
    m_ScreenFinished = nullptr;
    if (finished)
        finished();
}

// Answers directly, without Post or a sign-in check. The -1 means nothing is stored, which differs
// from a stored progress of 0.
double LocalSocialService::GetStoredPercent(const std::string& identifier) const
{
    const auto found = m_Achievements.find(identifier);
    return found != m_Achievements.end() ? found->second.m_PercentComplete : -1.0;
}
} // namespace Nuvra::Social
