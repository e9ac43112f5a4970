/*
 * Builds analytics event ids from numbered texts and live game values, and passes them to the
 * client through Send. Game values come through Reads() at the moment of the call, so an id
 * describes the state the game is in when the report is made. Each Report method asks
 * IsReportingOff first and does nothing while reporting is off. Start calls have to precede their
 * end calls: a floor start clears the floor tallies and opens a play period, a room entry stores
 * the counters that the room's end subtracts, and the summaries read what was gathered in between.
 * A separate list of ids, kept in the save store, holds back events that may be sent only once.
 */
#include "Game/Analytics/AnalyticsReporter.h"

#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/Analytics/Reporter/ReporterTexts.h"
#include "Game/Core/GameNames.h"
#include "Game/Progression/Ranks/RankKeys.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace Game
{
namespace
{
using namespace ReporterTexts;
using StringList = System::Collections::Generic::List<System::String*>;

// The number is used as an index without a range check, so it must lie inside kText. Loops that
// compute it, such as T(23 + i) in SendSummary, rely on the order of the table.
std::string T(int number)
{
    return kText[number];
}
std::string Num(int32_t value)
{
    return std::to_string(value);
}

// A value outside the table is written as its number instead of failing: with three names, 1 gives
// the second name, while 3 gives "3" and -1 gives "-1".
template <size_t N> std::string MemberName(const char* const (&names)[N], int32_t value)
{
    if (value >= 0 && static_cast<size_t>(value) < N)
        return names[value];
    return Num(value);
}

std::string DifficultyName(int32_t difficulty)
{
    return MemberName(RankKeys::kDifficultyNames, difficulty);
}
std::string CharacterName(int32_t character)
{
    return MemberName(Names::kCharacterKindNames, character);
}

// The codes are sums such as 11 or 110 and not consecutive, so the table is searched rather than
// indexed. A sum without an entry is written as its number.
std::string CardKindCodeName(int32_t code)
{
    for (const CodeName& entry : kCardKindCodeNames)
        if (entry.code == code)
            return entry.name;
    return Num(code);
}

// Fills with zeros up to the width and never cuts: at width 3, 7 becomes "007" and 1234 stays
// "1234". A minus sign counts towards the width, so -7 becomes "-07".
std::string Padded(int32_t value, int width)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%0*d", width, value);
    return text;
}
std::string NF(int32_t value)
{
    return Padded(value, kNfWidth);
}
std::string NF2(int32_t value)
{
    return Padded(value, kNf2Width);
}

// The room name without its first seven characters; a shorter name is
// written whole rather than cut to nothing.
std::string RoomNameTail(const std::string& name)
{
    return name.size() > 7 ? name.substr(7) : name;
}

// The caller must make sure that made is not zero; SendSummary tests type1OffersMade before it
// calls. The clamp keeps the share within 0 to 1: 1 of 4 gives 0.25, and 5 of 4 gives 1.
float Ratio01(int32_t taken, int32_t made)
{
    return std::clamp(static_cast<float>(taken) / static_cast<float>(made), 0.0f, 1.0f);
}
} // namespace

// --- Instance -----------------------------------------------------------------

AnalyticsReporter* AnalyticsReporter::get_Instance()
{
    // An Instance that fails the engine's Obj test is reported as null, so callers need only a
    // plain null check.
    return NuvraEngine::Obj<AnalyticsReporter>(Instance) ? Instance : nullptr;
}

// The list has to exist before Start, because LoadReportedIds and ReportOnceId use it without a
// null check.
void AnalyticsReporter::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    reportedIds = Nuvra::Vorpex::New<StringList>();
}

// The first reporter to wake stays and is kept across scene loads; a later one destroys its own
// game object. The test goes through get_Instance, so an Instance that no longer passes the Obj
// test is replaced instead of blocking the new reporter.
void AnalyticsReporter::Awake()
{
    if (get_Instance() != nullptr && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        // Leaving here keeps the duplicate from overwriting Instance just before it goes away.
        return;
    }
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void AnalyticsReporter::Start()
{
    LoadReportedIds();
}

// A source set in m_Reads takes precedence. Otherwise the answers come from one static
// ReporterReads, created on first use and shared by any reporter without its own.
ReporterReads& AnalyticsReporter::Reads()
{
    static ReporterReads s_GameReads;
    return m_Reads != nullptr ? *m_Reads : s_GameReads;
}

// Does not check the gate itself, so a new caller has to test IsReportingOff before it gets here.
// An id sent without a value reaches NewEvent with an empty optional, which is distinct from
// sending 0.
void AnalyticsReporter::Send(const std::string& id, std::optional<float> value)
{
    AnalyticsSdk::get_Api()->designEvents.NewEvent(id, value);
}

// The number is a position in kStat, not the id itself. Reordering that table would change which
// counter each report carries.
int32_t AnalyticsReporter::St(int32_t number, int32_t category, int32_t character)
{
    return Reads().Stat(kStat[number], category, character);
}

// --- Static helpers -----------------------------------------------------------------

int32_t AnalyticsReporter::DifficultyNumber(int32_t difficulty)
{
    // Shifts the zero-based value to 1 to 3 and leaves 0 for anything unknown: 0 gives 1, 2 gives
    // 3, and both 3 and -1 give 0.
    return difficulty >= 0 && difficulty <= 2 ? difficulty + 1 : 0;
}

int32_t AnalyticsReporter::RoomTierNumber(int32_t tier)
{
    return tier >= 0 && tier <= 2 ? tier + 1 : 0;
}

std::string AnalyticsReporter::WithAbandonMark(const std::string& x)
{
    return T(5) + x;
}

std::string AnalyticsReporter::BuildEventName(const std::string& x)
{
    return T(6) + (Reads().VariantFlag() ? T(7) : T(8)) + x;
}

// Removes each occurrence of T(9) from the name. The search restarts at the beginning after an
// erase, so an occurrence formed by the joined halves goes too. T(9) must not be empty, because an
// empty text is found at position 0 every time and the loop would not end.
std::string AnalyticsReporter::ShortDifficultyName(int32_t difficulty)
{
    std::string name = DifficultyName(difficulty);
    const std::string cut = T(9);
    for (size_t at = name.find(cut); at != std::string::npos; at = name.find(cut))
        name.erase(at, cut.size());
    return name;
}

// --- Gate -------------------------------------------------------------------------

bool AnalyticsReporter::IsReportingOff()
{
    // KeepReporting overrides both flags: with it on, events go out even while suppressed or
    // paused.
    return (suppressed || paused) && !Reads().KeepReporting();
}

void AnalyticsReporter::SuppressReportingNow()
{
    // Returning on a repeat call keeps the warning to one log line.
    if (suppressed)
        return;
    NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(kW1));
    suppressed = true;
}

void AnalyticsReporter::SetTutorialFlag(bool value)
{
    if (tutorialFlag == value)
        return;
    tutorialFlag = value;
    NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(value ? kTutorialFlagOn : kTutorialFlagOff));
}

// Independent of suppressed: lifting the pause does not bring reports back while suppression is
// still set.
void AnalyticsReporter::SetReportingPaused(bool value)
{
    if (value == paused)
        return;
    paused = value;
    NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(value ? kW2 : kW3));
}

// --- Name builders ------------------------------------------------------------------

std::string AnalyticsReporter::WithDifficulty(const std::string& x)
{
    const int32_t d = Reads().Difficulty();
    // For difficulty 1 the id reads T(1), "2", kS1, the difficulty's name, kS2 and then x. The
    // number is one-based, while the name is looked up with the raw value.
    return T(1) + Num(DifficultyNumber(d)) + kS1 + DifficultyName(d) + kS2 + x;
}

// Puts the level in front of x and then, unless bare is set, the difficulty in front of that. On
// level 5 the bare form is T(2), "5", kS2, x; the full form has the whole difficulty part before
// it.
std::string AnalyticsReporter::WithLevel(const std::string& x, bool bare)
{
    const std::string y = T(2) + Num(Reads().CurrentLevel()) + kS2 + x;
    return bare ? y : WithDifficulty(y);
}

std::string AnalyticsReporter::WithRoom(const std::string& x)
{
    ReporterReads::RoomRead room;
    // Without a current room the name part stays empty, and the event still has the same layout.
    const std::string name = Reads().CurrentRoom(room) ? RoomNameTail(room.name) : std::string();
    return WithDifficulty(T(3) + name + kS2 + x);
}

std::string AnalyticsReporter::WithPeriod(const std::string& x, bool bare)
{
    const std::string y = T(4) + x;
    return bare ? y : WithDifficulty(y);
}

// --- State --------------------------------------------------------------------------

void AnalyticsReporter::CountType1OfferMade()
{
    if (IsReportingOff())
        return;
    ++type1OffersMade;
}

// The codes of the floor are added into one number, which ReportCardKinds later takes apart:
// adding 1 and then 100 leaves 101.
void AnalyticsReporter::AddCardKindCode(int32_t code)
{
    if (IsReportingOff())
        return;
    cardKindCode += code;
}

// --- Floors, rooms and periods ---------------------------------------------------------

void AnalyticsReporter::ReportFloorStarted()
{
    if (IsReportingOff())
        return;
    const int32_t level = Reads().CurrentLevel();
    // These tallies belong to one floor. They are cleared at the start of a floor because
    // SendSummary reads them at its end, so clearing them any later would mix two floors.
    type1OffersMade = 0;
    type1OffersTaken = 0;
    cardKindCode = 0;
    spendTotal = 0;
    // A period can span several floors, so one is opened only when none is running. If reporting
    // was off at an earlier floor, periodOpen is still false and the next reported floor opens it.
    if (!periodOpen)
        ReportPeriodStarted();
    const int32_t d = Reads().Difficulty();
    const std::string n = Num(DifficultyNumber(d));
    const std::string c = CharacterName(Reads().SelectedCharacter());
    Send(T(11) + c + kS2 + n + kS1 + ShortDifficultyName(d) + T(12) + Num(level));
    const std::string all = T(13) + n + kS1 + ShortDifficultyName(d) + T(12) + Num(level);
    Send(all);
    // Through the client's switchable info log: the one line a run shows.
    AnalyticsSdk::LogInfo("Analytics: floor " + Num(level) + " started, reported as " + all);
}

// Clearing runEndReported here is what lets ReportPeriodSummary report again after an abandoned
// run. The setback mark and the choice count start afresh, so the summary covers this period only.
void AnalyticsReporter::ReportPeriodStarted()
{
    if (IsReportingOff())
        return;
    runEndReported = false;
    periodOpen = true;
    setbackMarked = false;
    choicesReported = 0;
    Send(T(14));
    Send(WithPeriod(T(15)));
    Send(WithPeriod(T(16)), static_cast<float>(Reads().CounterRecordCount()));
}

void AnalyticsReporter::ReportRoomEntered()
{
    if (IsReportingOff())
        return;
    // Without a current upgrade there is nothing to name; the snapshot is
    // still taken so that the room's deltas cover this room only.
    std::string name;
    int32_t level = 0;
    if (Reads().CurrentUpgrade(name, level))
        Send(WithLevel(T(17)) + name + kS1 + Num(level));
    // SendRoomReports subtracts these from the later readings: if stat 28 is 40 on entry and 52 at
    // the end, the room's event carries 12. The snapshot has to be taken before anything in the
    // room can raise the counters.
    roomStartStat27 = St(27);
    roomStartStat26 = St(26);
    roomStartStat28 = St(28);
    roomStartStat29 = St(29);
}

// Shared by the cleared and the abandoned case, whose callers have already checked the gate and
// the room. The abandon mark is applied last, so it stands at the very front of the id, before the
// difficulty and level parts.
void AnalyticsReporter::SendRoomReports(const ReporterReads::RoomRead& room, bool abandoned)
{
    auto mark = [&](const std::string& id) { return abandoned ? WithAbandonMark(id) : id; };
    const std::string tier = Num(RoomTierNumber(room.tier)) + kS1 + MemberName(kRoomTierNames, room.tier);
    Send(mark(WithLevel(T(18) + tier)), static_cast<float>(St(26) - roomStartStat26));
    Send(mark(WithLevel(T(19) + tier)), static_cast<float>(St(27) - roomStartStat27));
    Send(mark(WithLevel(T(20) + tier)), static_cast<float>(St(28) - roomStartStat28));
    // The abandoned form leaves out the tier number; only the cleared form has it ahead of the
    // room's name.
    const std::string byName = abandoned
                                   ? T(21) + RoomNameTail(room.name)
                                   : T(21) + Num(RoomTierNumber(room.tier)) + kS1 + RoomNameTail(room.name);
    Send(mark(WithLevel(byName)), static_cast<float>(St(28) - roomStartStat28));
    Send(mark(WithDifficulty(T(22) + Num(Reads().CurrentLevel()))),
         static_cast<float>(St(29) - roomStartStat29));
}

void AnalyticsReporter::ReportRoomCleared()
{
    if (IsReportingOff())
        return;
    ReporterReads::RoomRead room;
    if (!Reads().CurrentRoom(room))
        return;
    // Only rooms of kind 0 are reported. While RoomFilter is on, the room with index 0 is left out
    // as well.
    if ((Reads().RoomFilter() && room.index == 0) || room.kind != 0)
        return;
    SendRoomReports(room, false);
}

void AnalyticsReporter::ReportRoomAbandoned()
{
    if (IsReportingOff())
        return;
    ReporterReads::RoomRead room;
    // Unlike the cleared report, this one also needs the room to be live, so a current room whose
    // object is inactive sends nothing.
    if (!Reads().CurrentRoom(room) || !room.live)
        return;
    if ((Reads().RoomFilter() && room.index == 0) || room.kind != 0)
        return;
    SendRoomReports(room, true);
}

// Sends the floor's totals under two sets of ids, one for a completed floor and one for an
// abandoned run. The callers have checked the gate and the game mode. The event texts are picked
// by position, so the tables and loops below must stay in step with kText.
void AnalyticsReporter::SendSummary(bool abandoned, bool cardsHeldOrUsed, bool cardsUsed)
{
    // Filled from 1 so that the index equals the stat number; s[0] is never set and must not be
    // read.
    int32_t s[11];
    for (int i = 1; i <= 10; ++i)
        s[i] = St(i);
    const std::string cl = Num(Reads().CurrentLevel());
    auto mark = [&](const std::string& id) { return abandoned ? WithAbandonMark(id) : id; };
    auto f = [](int32_t v) { return static_cast<float>(v); };

    // s[7] is not part of the total, although the loop below sends it as an event of its own.
    const int32_t total = s[1] + s[2] + s[3] + s[4] + s[5] + s[6] + s[8] + s[9] + s[10];
    Send(abandoned ? WithAbandonMark(WithLevel(T(61))) : WithLevel(T(23)), f(total));
    for (int i = 1; i <= 10; ++i)
    {
        // T(23 + i) runs from T(24) for stat 1 to T(33) for stat 10. Stat 1 of an abandoned run is
        // the exception: its id carries the difficulty but no level.
        const std::string id =
            abandoned && i == 1 ? WithAbandonMark(WithDifficulty(T(24))) : mark(WithLevel(T(23 + i)));
        Send(id, f(s[i]));
    }
    if (s[10] > 0)
        Send(mark(WithLevel(T(34))), St(11) >= 1 ? 1.0f : 0.0f);
    // The order must match the texts T(35) to T(45), because block[k - 35] pairs them: k = 37
    // sends block[2], which is Resource(3). Adding an entry means changing the array size, the
    // loop's end and the texts together.
    const int32_t block[11] = {St(12), St(13), Reads().Resource(3), St(14), St(15), Reads().Resource(2),
                               St(16), St(17), Reads().Resource(0), St(18), St(19)};
    for (int k = 35; k <= 45; ++k)
        Send(mark(WithDifficulty(T(k) + cl)), f(block[k - 35]));
    // These events apply to character 3 alone. The first four are sent only for a completed floor,
    // the last three in both cases.
    if (Reads().SelectedCharacter() == 3)
    {
        if (!abandoned)
        {
            Send(WithDifficulty(T(46) + cl), f(St(20, 1)));
            Send(WithDifficulty(T(47) + cl), f(St(20)));
            Send(WithDifficulty(T(48) + cl), f(St(21)));
            Send(WithDifficulty(T(49) + cl), f(St(22) + St(23)));
        }
        Send(mark(WithDifficulty(T(50) + cl)), f(spendTotal));
        Send(mark(WithDifficulty(T(51) + cl)), f(St(24)));
        Send(mark(WithDifficulty(T(52) + cl)), f(St(25)));
    }
    Send(mark(WithDifficulty(T(53) + cl)), f(St(26)));
    Send(mark(WithDifficulty(T(54) + cl)), f(St(27)));
    Send(abandoned ? WithAbandonMark(WithLevel(T(62))) : WithDifficulty(T(55) + cl), f(St(21)));
    if (St(30) > 0)
        Send(mark(WithLevel(T(56))));
    Send(mark(WithDifficulty(T(57) + cl)), cardsHeldOrUsed ? 1.0f : 0.0f);
    Send(mark(WithDifficulty(T(58) + cl)), cardsUsed ? 1.0f : 0.0f);
    ReportCardKinds(abandoned);
    // A floor without type 1 offers sends no share at all, which also keeps Ratio01 from dividing
    // by zero.
    if (type1OffersMade != 0)
        Send(abandoned ? WithAbandonMark(WithLevel(T(63))) : WithDifficulty(T(59) + cl),
             Ratio01(type1OffersTaken, type1OffersMade));
    Send(WithDifficulty(T(60) + cl), f(St(31)));
}

// The passed level is ignored; the ids take theirs from Reads().CurrentLevel(). Reports are
// limited to game mode 0.
void AnalyticsReporter::ReportFloorCompleted(int32_t level, bool cardsHeldOrUsed, bool cardsUsed)
{
    (void)level;
    if (IsReportingOff() || Reads().GameMode() != 0)
        return;
    SendSummary(false, cardsHeldOrUsed, cardsUsed);
}

void AnalyticsReporter::ReportRunAbandonedSummary(bool cardsHeldOrUsed, bool cardsUsed)
{
    if (IsReportingOff() || Reads().GameMode() != 0)
        return;
    SendSummary(true, cardsHeldOrUsed, cardsUsed);
}

void AnalyticsReporter::ReportCardKinds(bool abandoned)
{
    if (IsReportingOff())
        return;
    int32_t k = 0;
    // The three codes 1, 10 and 100 can each be in the sum once, and k is how many are: 110 is 100
    // + 10 and gives 2. Any other sum, such as 0 or 20, gives 0, while the id still shows the sum
    // itself or its table name.
    switch (cardKindCode)
    {
    case 1:
    case 10:
    case 100:
        k = 1;
        break;
    case 11:
    case 101:
    case 110:
        k = 2;
        break;
    case 111:
        k = 3;
        break;
    default:
        k = 0;
        break;
    }
    std::string x = WithLevel(T(64) + Num(k) + kS1 + CardKindCodeName(cardKindCode));
    if (abandoned)
        x = WithAbandonMark(x);
    Send(x, 1.0f);
}

void AnalyticsReporter::ReportRunAbandoned()
{
    if (IsReportingOff())
        return;
    // Both card answers are read up front, before the three reports, so the summary gets the state
    // as it was when the run was given up.
    const bool held = Reads().CardsHeldOrUsed();
    const bool used = Reads().CardsUsed() > 0;
    ReportRoomAbandoned();
    ReportRunAbandonedSummary(held, used);
    ReportPeriodSummary();
    // Has to come after ReportPeriodSummary, which sends nothing once this flag is set. It then
    // blocks further summaries until a new period starts.
    runEndReported = true;
}

void AnalyticsReporter::ReportPeriodSummary()
{
    // Closing the period below makes a second call harmless: several end-of-run paths can call
    // this and only the first one reports.
    if (IsReportingOff() || runEndReported || !periodOpen)
        return;
    periodOpen = false;
    Send(WithPeriod(T(65)), static_cast<float>(choicesReported));
    const float m = deathMarked ? 1.0f : 0.0f;
    const std::string c = CharacterName(Reads().SelectedCharacter());
    const std::string tl = Num(Reads().TrackLevel(Reads().SelectedCharacter()));
    Send(WithPeriod(T(66) + c), m);
    Send(WithPeriod(T(67)), m);
    Send(WithPeriod(T(68) + c + kS1 + tl), m);
    // The mark is copied before it is cleared, because two events below still need its value.
    const float s = setbackMarked ? 1.0f : 0.0f;
    setbackMarked = false;
    // The extra events go out only when a death was marked, and T(70) then carries the same
    // setback value as T(71). The mark is cleared here so that it does not carry over into the
    // next period.
    if (deathMarked)
    {
        Send(WithPeriod(T(69) + c + kS1 + tl));
        Send(WithPeriod(T(70)), s);
        deathMarked = false;
    }
    Send(WithPeriod(T(71)), s);
    Send(T(72), inputFlag ? 1.0f : 0.0f);
    AnalyticsSdk::LogInfo("Analytics: play period summary reported");
}

// --- Other reports --------------------------------------------------------------------

namespace
{
// Decides whether the offer's amount ends the id. With onlyKindZero set, kind 0 alone has it;
// otherwise kinds 0 to 3 and 16 do. An offer of kind 2 and amount 5 therefore ends in kS1 and "5"
// for ReportOfferTaken, but has no tail for ReportType1OfferTaken.
std::string OfferTail(const ReportedOffer& offer, bool onlyKindZero)
{
    const int32_t kind = offer.kind;
    const bool withAmount = onlyKindZero ? kind == 0 : (kind >= 0 && kind <= 3) || kind == 16;
    return withAmount ? std::string(kS1) + Num(offer.amount) : std::string();
}
} // namespace

void AnalyticsReporter::ReportOfferTaken(const ReportedOffer& offer)
{
    if (IsReportingOff())
        return;
    Send(WithLevel(T(73) + MemberName(kOfferKindNames, offer.kind) + OfferTail(offer, false)));
}

void AnalyticsReporter::ReportType1OfferTaken(const ReportedOffer& offer)
{
    if (IsReportingOff())
        return;
    // The numerator of the share that SendSummary sends; CountType1OfferMade counts the
    // denominator.
    ++type1OffersTaken;
    Send(WithLevel(T(74) + MemberName(kOfferKindNames, offer.kind) + OfferTail(offer, true)));
}

void AnalyticsReporter::ReportType2OfferPaid(const ReportedOffer& offer)
{
    if (IsReportingOff())
        return;
    Send(WithLevel(T(75) + MemberName(kOfferKindNames, offer.kind) + OfferTail(offer, false)));
    spendTotal -= offer.price;
}

void AnalyticsReporter::ReportSetback()
{
    if (IsReportingOff())
        return;
    // Held until ReportPeriodSummary sends and clears it, or a new period resets it.
    setbackMarked = true;
    Send(WithDifficulty(T(76) + Num(Reads().CurrentLevel())));
}

void AnalyticsReporter::ReportPlayerDown(bool counted)
{
    if (IsReportingOff())
        return;
    Send(WithDifficulty(T(77) + Num(Reads().CurrentLevel())), counted ? 1.0f : 0.0f);
}

void AnalyticsReporter::ReportMenuValue(int32_t value)
{
    if (IsReportingOff())
        return;
    Send(T(78) + Num(valueSetting));
    Send(T(79) + Num(value));
    lastValue = value;
}

void AnalyticsReporter::ReportDiscovery(const std::string& name, int32_t category)
{
    if (IsReportingOff() || category == 0)
        return;
    // Only the first character of the category name is used. A category outside the table falls
    // back to its number, so 12 would give "1".
    const std::string letter = MemberName(kDiscoveryCategoryNames, category).substr(0, 1);
    const std::string tail = letter + kS1 + name;
    const int32_t d = Reads().Difficulty();
    Send(T(80) + tail);
    Send(T(81) + tail, static_cast<float>(St(32, 0, -1)));
    Send(T(82) + tail, static_cast<float>(Reads().AchievementCounter()));
    Send(T(83) + Num(DifficultyNumber(d)) + kS1 + DifficultyName(d) + kS2 + tail);
}

void AnalyticsReporter::ReportCharacterRecord(int32_t character, int32_t first, int32_t second, bool marked)
{
    if (IsReportingOff())
        return;
    // The second number comes first and is padded, the first one follows unpadded: first 7 and
    // second 2 give NF(2), kS1, "7", with T(10) in front when marked.
    const std::string tail = (marked ? T(10) : std::string()) + NF(second) + kS1 + Num(first);
    const std::string head = T(84) + CharacterName(character);
    Send(head + T(85) + tail);
    Send(head + T(86) + tail, static_cast<float>(St(32, 0, character)));
    const int32_t count = Reads().CharacterCount(Reads().SelectedCharacter());
    Send(head + T(87) + tail, static_cast<float>(count));
    if (Reads().Difficulty() == 2)
        Send(T(88), count < Reads().CountLimit() ? 1.0f : 0.0f);
}

void AnalyticsReporter::ReportCharacterRecordShort(int32_t character, int32_t first, int32_t second,
                                                   bool marked)
{
    if (IsReportingOff())
        return;
    Send(T(84) + CharacterName(character) + T(89) + (marked ? T(10) : std::string()) + NF(second) + kS1 +
         Num(first));
}

void AnalyticsReporter::ReportCharacterRecordFlag(int32_t character, int32_t first, int32_t second,
                                                  bool marked, bool value)
{
    if (IsReportingOff())
        return;
    Send(T(84) + CharacterName(character) + T(90) + (marked ? T(10) : std::string()) + NF(second) + kS1 +
             Num(first),
         value ? 1.0f : 0.0f);
}

void AnalyticsReporter::ReportCharacterRank(int32_t character, int32_t index, const std::string& entry,
                                            bool hard)
{
    (void)entry;
    if (IsReportingOff())
        return;
    // The index is zero-based and the id one-based, so index 0 is written as a padded 1.
    const std::string p = NF(index + 1);
    Send(T(84) + CharacterName(character) + T(91) + p + T(92), static_cast<float>(St(32, 0, character)));
    if (hard)
        Send(T(84) + CharacterName(character) + T(93) + T(10) + p + T(92));
}

void AnalyticsReporter::ReportLevelCount(int32_t value)
{
    if (IsReportingOff())
        return;
    Send(T(94) + NF(value));
    Send(T(95) + NF(value), Reads().TrackerTotal());
    Send(T(96) + NF(value), static_cast<float>(Reads().DaysSinceStart()));
}

void AnalyticsReporter::ReportDifficultyChoice(int32_t difficulty)
{
    if (IsReportingOff())
        return;
    const int32_t selected = Reads().SelectedCharacter();
    // Writes the raw difficulty, where WithDifficulty writes it plus one. Difficulty 2 also names
    // the selected character, and its value is then read for that character instead of for -1.
    std::string id = T(97) + Num(difficulty) + kS1;
    if (difficulty == 2)
        id += CharacterName(selected) + kS1;
    id += DifficultyName(difficulty) + T(98);
    Send(id, static_cast<float>(St(32, 0, difficulty == 2 ? selected : -1)));
}

void AnalyticsReporter::ReportCharacterChoice(int32_t character)
{
    if (IsReportingOff())
        return;
    Send(T(99) + CharacterName(character) + T(98), static_cast<float>(St(32, 0, -1)));
}

void AnalyticsReporter::ReportTrackLevelUp(int32_t level, const ReportedTrackEntry& entry, int32_t character)
{
    if (IsReportingOff())
        return;
    std::string text;
    // The reward's text depends on the entry's kind: kind 0 uses the held name, kind 3 the name of
    // its value, and any other kind the name of the kind itself.
    if (entry.kind == 0)
        text = entry.heldName;
    else if (entry.kind == 3)
        text = MemberName(kTrackEntryValueNames, entry.value);
    else
        text = MemberName(kTrackEntryKindNames, entry.kind);
    Send(T(100) + CharacterName(character) + kS2 + NF(level) + kS1 + text + T(101),
         static_cast<float>(St(32, 0, character)));
}

void AnalyticsReporter::ReportNamedValue(const std::string& text, int32_t value)
{
    if (IsReportingOff())
        return;
    Send(WithLevel(T(102)) + text + kS1 + Num(value));
}

void AnalyticsReporter::ReportFirstFind(const std::string& id)
{
    if (IsReportingOff())
        return;
    Send(WithLevel(T(103)) + id);
}

void AnalyticsReporter::ReportRecordedPair(const std::string& id, int32_t a, int32_t value)
{
    // Zero and negative values are dropped, so an event here always carries a positive number.
    if (IsReportingOff() || value <= 0)
        return;
    Send(WithDifficulty(T(104) + id + kS1 + Num(a)), static_cast<float>(value));
}

void AnalyticsReporter::ReportRecordedAmount(const std::string& id, int32_t value)
{
    if (IsReportingOff() || value <= 0)
        return;
    Send(WithDifficulty(T(105) + id), static_cast<float>(value));
}

void AnalyticsReporter::ReportLevelItem(const std::string& id, int32_t a)
{
    if (IsReportingOff())
        return;
    // The item also counts as a level mark, so T(109) goes out before the item's own two events.
    // ReportLevelMarkB does the same before T(108).
    ReportLevelMarkA();
    Send(WithLevel(T(106)));
    Send(WithDifficulty(T(107) + id + kS1 + Num(a)));
}

void AnalyticsReporter::ReportLevelMarkA()
{
    if (IsReportingOff())
        return;
    Send(WithLevel(T(109)));
}

void AnalyticsReporter::ReportLevelMarkB()
{
    if (IsReportingOff())
        return;
    ReportLevelMarkA();
    Send(WithLevel(T(108)));
}

void AnalyticsReporter::ReportScreenChoice(const std::string& text, bool b)
{
    if (IsReportingOff())
        return;
    // Counted for the period, not the floor: ReportPeriodSummary sends the sum, and only
    // ReportPeriodStarted resets it.
    ++choicesReported;
    Send(WithLevel(T(110) + text), b ? 1.0f : 0.0f);
}

void AnalyticsReporter::ReportScreenOption(const std::string& text, bool b)
{
    if (IsReportingOff())
        return;
    Send(WithLevel(T(111) + text), b ? 1.0f : 0.0f);
}

void AnalyticsReporter::ReportKey(const std::string& key)
{
    if (IsReportingOff())
        return;
    Send(T(112) + key);
}

// Each count below 50 is reported, 50 has its own event, and above that only multiples of 100 are:
// 49 and 200 send an event, 75 and 150 send none.
void AnalyticsReporter::ReportCounterMilestone(int32_t n)
{
    if (IsReportingOff())
        return;
    if (n < 50)
        Send(T(113) + NF(n));
    else if (n == 50)
        Send(T(114));
    else if (n % 100 == 0)
        Send(T(115) + NF2(n));
}

void AnalyticsReporter::ReportFunnelStep(int32_t step)
{
    if (IsReportingOff())
        return;
    Send(BuildEventName(T(116)) + NF(step));
}

void AnalyticsReporter::ReportFunnelStepB(int32_t step)
{
    if (IsReportingOff())
        return;
    Send(BuildEventName(T(117)) + NF(step));
}

void AnalyticsReporter::ReportFunnelValue(int32_t value)
{
    if (IsReportingOff())
        return;
    Send(BuildEventName(T(118)), static_cast<float>(value));
}

void AnalyticsReporter::ReportFunnelCount(int32_t value)
{
    if (IsReportingOff())
        return;
    Send(BuildEventName(T(119)), static_cast<float>(value));
}

void AnalyticsReporter::ReportOnceId(const std::string& id)
{
    if (IsReportingOff())
        return;
    // Compares with each id already reported and leaves on the first match, so the list holds no
    // id twice through this path.
    for (int32_t i = 0; i < reportedIds->GetCount(); ++i)
        if (std::string(Nuvra::Vorpex::StringToUtf8((*reportedIds)[i]).c_str()) == id)
            return;
    // The id is recorded and saved before the event is sent, so a later call with the same id
    // finds it in the list.
    reportedIds->Add(Nuvra::Vorpex::NewString(id.c_str()));
    SaveReportedIds();
    Send(BuildEventName(T(120)) + id + T(121));
}

void AnalyticsReporter::ReportFunnelStage(int32_t n)
{
    if (IsReportingOff())
        return;
    Send(BuildEventName(T(122) + NF(n)));
}

void AnalyticsReporter::ReportFunnelFlag(bool b)
{
    if (IsReportingOff())
        return;
    Send(BuildEventName(T(123)), b ? 1.0f : 0.0f);
}

// --- The report-once list -----------------------------------------------------------------

void AnalyticsReporter::SaveReportedIds()
{
    // With the save switch off the list lives in memory only, and ids count as reported just as
    // long as this reporter keeps it.
    if (IsReportingOff() || !Reads().SaveSwitch())
        return;
    const int32_t count = reportedIds->GetCount();
    // Each entry has its index in its key, so three ids use 0, 1 and 2, and the whole list is
    // written again on each save. The count is stored last and tells LoadReportedIds how many keys
    // to read.
    for (int32_t i = 0; i < count; ++i)
        Reads().SaveString(kK1 + Num(i) + kK2, Nuvra::Vorpex::StringToUtf8((*reportedIds)[i]).c_str());
    Reads().SaveInt(kK3, count);
}

void AnalyticsReporter::LoadReportedIds()
{
    if (IsReportingOff() || !Reads().SaveSwitch())
        return;
    const int32_t count = Reads().LoadInt(kK3, 0);
    // Appends without clearing, so it must run once on an empty list, as it does from Start; a
    // second call would double the entries.
    for (int32_t i = 0; i < count; ++i)
        reportedIds->Add(Nuvra::Vorpex::NewString(Reads().LoadString(kK1 + Num(i) + kK2).c_str()));
}
} // namespace Game
