// The controls area's small support components: the support link opens one
// well-formed address whatever the device is called, timed self-destruct
// by lifetime, the enemy-attached effect following and lingering, priced
// entries by level and difficulty, and named counts with their native form.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Support/DeviceInfoProvider.h"
#include "Game/Player/Support/EnemyAttachedEffect.h"
#include "Game/Player/Support/SupportLink.h"
#include "Game/Player/Support/SupportRecords.h"
#include "Game/Player/Support/TimedSelfDestruct.h"
#include "Game/Progression/Stats/ProgressClock.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/ApplicationPlatformServices.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class SupportComponentTests : public CoreArenaTest
{
};

// --- Support link ----------------------------------------------------------------------

struct RecordingOpener final : Nuvra::ApplicationPlatformServices
{
    // Each address is copied into a string of its own, so the list does not depend on how long the
    // caller keeps its buffer.
    void OpenPlatformURL(const char* url) override { m_Opened.emplace_back(url); }
    int32_t GetInternetReachability() override { return 0; }
    std::vector<std::string> m_Opened;
};

// The registered engine call is a plain function without an object to hold state, so the current
// model name is passed to it through this variable.
const char* s_DeviceModel = "";

System::String* DeviceModel()
{
    return NewString(s_DeviceModel);
}

System::String* OperatingSystem()
{
    return NewString("Linux 6.1");
}

void OpensMail(GameArena&)
{
    FakeServices fakes;
    // Both answers have to be registered before the first mail is opened, since the body is built
    // from them during that call.
    Nuvra::RegisterInternalCall("NuvraEngine.SystemInfo::get_deviceModel", &DeviceModel);
    Nuvra::RegisterInternalCall("NuvraEngine.SystemInfo::get_operatingSystem", &OperatingSystem);
    RecordingOpener opener;
    Nuvra::ApplicationPlatformServices* previous = Nuvra::SetApplicationPlatformServices(&opener);
    // The first name needs no escaping and is the baseline. The other two carry characters that
    // would otherwise split or corrupt the address.
    for (const char* model : {"Pad", "Pad 4+ A&B?", "x=1#2%"})
    {
        s_DeviceModel = model;
        SupportLink::OpenSupportMail();
    }
    // The opener lives on this function's stack, so leaving it installed would give the engine a
    // dangling pointer after the return.
    Nuvra::SetApplicationPlatformServices(previous);
    for (const std::string& url : opener.m_Opened)
        Trace("%s", url.c_str());
}

// The expected texts also fix the form of the escapes: hex digits are lower case, so "+" becomes
// "%2b" and a line break "%0a". "Pad 4+ A&B?" turns into "Pad%204%2b%20A%26B%3f".
TEST_F(SupportComponentTests, TheSupportLinkEscapesItsSubjectAndBodyIntoOneAddress)
{
    const ArenaRun run = Run(&OpensMail);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Without localised texts the keys stand in; the body is system, model
    // and note on three lines. A blank is "%20", never "+"; "&", "?", "#",
    // "=" and "%" of the device's name are escaped, so only the link's own
    // "?" and "&" split it.
    const std::vector<std::string> expected = {
        "0 mailto:support_mail_address?subject=support_mail_subject&body=Linux%206.1%0aPad%0asupport_mail_note",
        "0 mailto:support_mail_address?subject=support_mail_subject&body=Linux%206.1%0aPad%204%2b%20A%26B%3f%0a"
        "support_mail_note",
        "0 mailto:support_mail_address?subject=support_mail_subject&body=Linux%206.1%0ax%3d1%232%25%0asupport_mail_note",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Answers with whatever second the test has stored, so the date does not depend on the machine's
// time or time zone.
struct FixedClock final : ProgressClock
{
    int64_t GetLocalSeconds() override { return m_Seconds; }
    int64_t m_Seconds = 0;
};

TEST(SupportLinkText, TheDateIsYearMonthAndDayOfTheLocalClock)
{
    FixedClock clock;
    ProgressClock* previous = SetProgressClock(&clock);
    // 2026-02-03 04:05:06 and the last second of 1999.
    const std::pair<int64_t, const char*> cases[] = {{1770091506, "2026-02-03"}, {946684799, "1999-12-31"}};
    for (const auto& [seconds, text] : cases)
    {
        clock.m_Seconds = seconds;
        // A failed expectation does not leave the test, so the loop always reaches the line that
        // restores the previous clock.
        EXPECT_EQ(Utf8(SupportLink::DateText()), text);
    }
    SetProgressClock(previous);
    EXPECT_EQ(Utf8(SupportLink::EscapeText(NewString("a b"))), "a%20b");
    // A null text gives an empty result, so callers need no check of their own.
    EXPECT_EQ(Utf8(SupportLink::EscapeText(nullptr)), "");
}

// --- Timed self-destruct -----------------------------------------------------------------

void DestroysOnTime(GameArena& arena)
{
    FakeServices fakes;
    std::vector<TimedSelfDestruct*> components;
    // Zero and a negative value both mean no lifetime, and those objects must outlast the whole
    // run. The other two must go at their own times.
    for (const float lifetime : {0.0f, -1.0f, 0.5f, 3.0f})
    {
        GameObject* object = GameObject::New(NewString("Spark"));
        TimedSelfDestruct* timed = object->AddComponent<TimedSelfDestruct>();
        // Set before any frame is stepped, so the component starts with this value and not with
        // its default of 3.
        timed->lifetime = lifetime;
        components.push_back(timed);
    }
    // The test content's spark lives half a second.
    auto* spark = NuvraEngine::Resources::Load<GameObject>(NewString("Scene/Spark"));
    components.push_back(static_cast<GameObject*>(NuvraEngine::Object::Instantiate(spark))->GetComponent<TimedSelfDestruct>());
    // Zero stands for "never seen gone", which is unambiguous because frames are counted from 1.
    std::vector<int> gone(components.size(), 0);
    // 240 frames reach well past the longest lifetime. At 60 frames a second, 0.5 s is 30 frames
    // and 3 s is 180, and one more frame for the destruction gives 31 and 181.
    for (int frame = 1; frame <= 240; ++frame)
    {
        arena.StepFrames(1);
        for (size_t index = 0; index < components.size(); ++index)
        {
            // The pointer itself stays non-null after the engine object is destroyed, so the
            // engine's own conversion to bool has to be asked. Only the first frame that finds it
            // gone is kept.
            if (gone[index] == 0 && !NuvraEngine::Object::op_Implicit(components[index]))
                gone[index] = frame;
        }
    }
    Trace("gone at frames: %d %d %d %d, content spark %d", gone[0], gone[1], gone[2], gone[3], gone[4]);
    Trace("default lifetime %g", static_cast<double>(GameObject::New(NewString("Fresh"))->AddComponent<TimedSelfDestruct>()->lifetime));
}

TEST_F(SupportComponentTests, TimedSelfDestructKeepsObjectsWithoutALifetime)
{
    const ArenaRun run = Run(&DestroysOnTime);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.5 s and 3 s after the start in the first frame, plus the frame in
    // which the destruction takes effect.
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"240 gone at frames: 0 0 31 181, content spark 31", "240 default lifetime 3"}));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// --- Enemy-attached effect ---------------------------------------------------------------------

EnemyAttachedEffect* s_Effect = nullptr;

void FollowsTheEnemy(GameArena& arena)
{
    FakeServices fakes;
    GameObject* enemyObject = GameObject::New(NewString("Enemy"));
    enemyObject->SetActive(false);
    EnemyCharacter* enemy = enemyObject->AddComponent<EnemyCharacter>();
    // The enemy's body sits in the enemies' root; the character itself is
    // kept asleep, the effect only reads its body and death.
    GameObject* enemies = GameObject::New(NewString("Enemies"));
    GameObject* body = GameObject::New(NewString("Body"));
    body->get_transform()->set_parent(enemies->get_transform());
    body->get_transform()->set_position(Vector3(2.0f, 0.0f, 0.0f));
    enemy->bodyTransform = body->get_transform();

    GameObject* effectObject = GameObject::New(NewString("Aura"));
    // The effect starts at an offset of (0, 1, 0.5) from the enemy's body, and this offset is what
    // it must keep while following.
    effectObject->get_transform()->set_position(Vector3(2.0f, 1.0f, 0.5f));
    s_Effect = effectObject->AddComponent<EnemyAttachedEffect>();
    s_Effect->enemy = enemy;
    s_Effect->particles = effectObject->AddComponent<NuvraEngine::ParticleSystem>();
    s_Effect->particles->Play(true);
    arena.StepFrames(1);
    // The body moves after the effect has had its first frame. With the offset kept, (5, 0, -1)
    // becomes (5, 1, -0.5) for the effect. It was created without a parent, so the "Enemies" in
    // the trace shows that it moved itself under the body's parent.
    body->get_transform()->set_position(Vector3(5.0f, 0.0f, -1.0f));
    arena.StepFrames(1);
    const Vector3 at = effectObject->get_transform()->get_position();
    Trace("following: parent %s at (%g, %g, %g), particles %d",
          Utf8(effectObject->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(), static_cast<double>(at.x),
          static_cast<double>(at.y), static_cast<double>(at.z), s_Effect->particles->get_isPlaying());

    enemy->isDead = true;
    arena.StepFrames(1);
    Trace("enemy dead: finished %d, particles %d", s_Effect->finished, s_Effect->particles->get_isPlaying());
    // Moving the body after the death tells staying apart from following: the effect has to remain
    // at x 5 and not go to 9.
    body->get_transform()->set_position(Vector3(9.0f, 0.0f, 0.0f));
    int frames = 0;
    // The loop ends when the engine object is gone. The limit of 120 keeps an effect that never
    // goes from hanging the run.
    while (NuvraEngine::Object::op_Implicit(s_Effect) && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
        // Read while the effect still exists, two frames before the expected end. The death was
        // noticed in frame 3, so this is frame 32, and the end after 31 more frames is frame 34:
        // 30 for the half second and one for the destruction.
        if (frames == 29)
            Trace("lingering at x %g", static_cast<double>(effectObject->get_transform()->get_position().x));
    }
    Trace("gone after %d more frames", frames);
}

TEST_F(SupportComponentTests, TheAttachedEffectFollowsItsEnemyAndLingersHalfASecondAfterItDies)
{
    const ArenaRun run = Run(&FollowsTheEnemy);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 following: parent Enemies at (5, 1, -0.5), particles 1",
        "3 enemy dead: finished 1, particles 0",
        // It stays where it was once the enemy died.
        "32 lingering at x 5",
        "34 gone after 31 more frames",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// --- Priced entries and named counts --------------------------------------------------------------

void PricesEntries(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->set_GameMode(0);
    // Level tiers: level 1 -> tiers 4 / 5, level 3 -> 6 / 7 (second column on difficulty 2).
    fakes.m_Run.m_LevelTiers = {{{0, 0}, 4}, {{0, 1}, 5}, {{2, 0}, 6}, {{2, 1}, 7}};
    // Each value is ten times its tier, so a wrong value in the trace tells at once which tier was
    // picked.
    fakes.m_Progression.m_TierValues = {{4, 40}, {5, 50}, {6, 60}, {7, 70}};
    const struct
    {
        bool m_Free;
        int32_t m_Difficulty;
        int32_t m_Level;
        int32_t m_PriceCut;
    } cases[] = {{false, 1, 1, 0}, {false, 2, 1, 0}, {false, 2, 3, 3}, {false, 0, 3, 0}, {true, 2, 3, 3}};
    for (const auto& row : cases)
    {
        // Difficulty, level and price cut all have to be in place before the entry is created,
        // because it takes its price and tier value at that moment.
        flow->difficulty = row.m_Difficulty;
        GameFlowController::set_CurrentLevel(row.m_Level);
        fakes.m_Progression.m_PriceCut = row.m_PriceCut;
        // With a cut of 3 the base price of 30 becomes 27. Level 3 on difficulty 2 leads to tier 7
        // and so to 70, unless the entry is free, when the tier value stays 0.
        PricedEntry* entry = PricedEntry::New(11, row.m_Free, 30);
        Trace("free %d, difficulty %d, level %d, cut %d: item %d free %d price %d tier value %d", row.m_Free,
              row.m_Difficulty, row.m_Level, row.m_PriceCut, entry->itemId, entry->isFree, entry->price, entry->tierValue);
    }
}

TEST_F(SupportComponentTests, PricedEntriesTakeThePriceCutAndTheTierOfTheLevelAndDifficulty)
{
    const ArenaRun run = Run(&PricesEntries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 free 0, difficulty 1, level 1, cut 0: item 11 free 0 price 30 tier value 40",
        "1 free 0, difficulty 2, level 1, cut 0: item 11 free 0 price 30 tier value 50",
        "1 free 0, difficulty 2, level 3, cut 3: item 11 free 0 price 27 tier value 70",
        // A stored difficulty 0 counts as 1.
        "1 free 0, difficulty 0, level 3, cut 0: item 11 free 0 price 30 tier value 60",
        // Free entries get the cut but no tier value.
        "1 free 1, difficulty 2, level 3, cut 3: item 11 free 1 price 27 tier value 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST(NamedCountRecord, CountsWholeValuesAndHandsNativeCodeACopyOfTheName)
{
    // Fractions round down, not towards zero: -1.5 gives -2. Not-a-number gives 0 and values
    // beyond the integer range stop at its ends, cases in which a plain C++ cast would be
    // undefined.
    const std::pair<float, int32_t> cases[] = {
        {7.9f, 7},
        {-1.5f, -2},
        {0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e20f, std::numeric_limits<int32_t>::max()},
        {-1e20f, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& [value, count] : cases)
        EXPECT_EQ(NamedCount::Make(nullptr, value).count, count) << value;

    // The accented letter takes more than one byte in UTF-8, so a copy sized or converted by
    // character count would not compare equal.
    NamedCountNative native = MarshalNamedCount(NamedCount::Make(NewString("kills é"), 3.0f));
    ASSERT_NE(native.name, nullptr);
    EXPECT_STREQ(native.name, "kills é");
    EXPECT_EQ(native.count, 3);
    // The native record owns its copy of the name, so every marshalled record has to be freed.
    // Freeing also clears the pointer in the caller's record.
    FreeNamedCountNative(native);
    EXPECT_EQ(native.name, nullptr);
    // A missing name stays null and does not become an empty string, and such a record goes
    // through the same release call.
    NamedCountNative unnamed = MarshalNamedCount(NamedCount::Make(nullptr, 2.0f));
    EXPECT_EQ(unnamed.name, nullptr);
    FreeNamedCountNative(unnamed);
}
// --- Device information ----------------------------------------------------------------------

System::String* s_DeviceName = nullptr;

// Hands out the stored pointer as it is, so a null here reaches the provider as an engine without
// a device name.
System::String* DeviceName()
{
    return s_DeviceName;
}

System::String* NoModel()
{
    return nullptr;
}

void TellsTheDevice(GameArena&)
{
    Nuvra::RegisterInternalCall("NuvraEngine.SystemInfo::get_deviceName", &DeviceName);
    Nuvra::RegisterInternalCall("NuvraEngine.SystemInfo::get_deviceModel", &NoModel);
    auto* provider = Nuvra::Vorpex::New<DeviceInfoProvider>();
    s_DeviceName = NewString("Anna's Pad");
    Trace("name '%s', model '%s', kind %d, vendor %d, system '%s'", Utf8(provider->get_DeviceName()).c_str(),
          Utf8(provider->get_DeviceModel()).c_str(), provider->get_DeviceKind(), provider->get_VendorId(),
          Utf8(provider->get_SystemText()).c_str());
    // The same provider is asked again after the engine's answer has changed, so an empty text
    // here also shows that it did not hold on to the earlier name.
    s_DeviceName = nullptr;
    Trace("no name: '%s'", Utf8(provider->get_DeviceName()).c_str());

}

TEST_F(SupportComponentTests, TheDeviceInformationAnswersEmptyTextsWhereTheEngineHasNone)
{
    const ArenaRun run = Run(&TellsTheDevice);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"0 name 'Anna's Pad', model '', kind 5, vendor 0, system ''",
                                                     "0 no name: ''"}));
}

TEST(DeviceInfoText, ContainmentIgnoresCaseAndTakesEitherCandidate)
{
    using Joyline::DeviceInfoSource;
    // Containment runs one way: "Pad" does not contain "Pad Pro". An empty candidate is found in
    // any existing text, a null second candidate is ignored, and a null text contains nothing.
    const struct
    {
        const char* m_Text;
        const char* m_First;
        const char* m_Second;
        bool m_Expected;
    } cases[] = {
        {"Wireless PAD Pro", "pad", nullptr, true},
        {"Wireless PAD Pro", "stick", "PRO", true},
        {"Wireless PAD Pro", "stick", "wheel", false},
        {"Pad", "Pad Pro", nullptr, false},
        {"Pad", "", nullptr, true},
        {nullptr, "pad", nullptr, false},
    };
    for (const auto& row : cases)
    {
        // Null entries in the table are passed on as null and not turned into empty strings,
        // because the two give different answers here.
        System::String* text = row.m_Text != nullptr ? NewString(row.m_Text) : nullptr;
        System::String* second = row.m_Second != nullptr ? NewString(row.m_Second) : nullptr;
        EXPECT_EQ(DeviceInfoSource::ContainsIgnoreCase(text, NewString(row.m_First), second), row.m_Expected)
            << (row.m_Text ? row.m_Text : "null") << " / " << row.m_First;
    }
}
} // namespace
} // namespace Game::Testing
