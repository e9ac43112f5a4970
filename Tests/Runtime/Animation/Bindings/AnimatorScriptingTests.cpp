// The Animator's script face: the name hash, parameters by name with the
// messages of the animator's result codes, state playback by name, the
// current state record with its name tests, the transition record's flag
// bits, the calls that pass straight through, the animator without a
// controller (the null seam), a destroyed animator, and the class cache.

#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Bindings/AnimationScriptingClasses.h"
#include "Runtime/Animation/Bindings/BoneRecords.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/AnimatorControllerPlayable.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/FakeAnimatorScripting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ManagedAnimator = NuvraEngine::Animator;
using NuvraEngine::AnimatorStateInfo;
using NuvraEngine::AnimatorTransitionInfo;
using ScriptingTests::CatchManaged;
using Lines = std::vector<std::string>;

// The text is read as UTF-8, which the names with accents, wide characters and surrogate pairs
// rely on. Null names are passed as nullptr directly and not through here.
System::String* Text(const char* text)
{
    return Vorpex::NewString(text);
}

// The signed decimal form in which the fake writes a hash into its calls: "Idle" gives
// "2081823275".
std::string Hash(const char* text)
{
    return std::to_string(AnimatorStringToHash(text));
}

// Keeps only the texts, in the order they were logged, so a test can compare a whole log with one
// list and also catch an extra message.
Lines Messages(const LogCapture& log)
{
    Lines lines;
    for (const LogCapture::Entry& entry : log.Entries())
        lines.push_back(entry.m_Message);
    return lines;
}

// A managed Animator over the native animator of a game object; the tests
// that install a fake seam see only the calls, the others the component
// without a controller.
class AnimatorScripting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The component names end with a null. Their order matters, since the animator is fetched
        // by its index below.
        m_GameObject = CreateGameObject("Animated", "Transform", "Animator", nullptr);
        m_GameObjectID = m_GameObject->GetInstanceID();
        // Index 0 is the Transform, index 1 the Animator.
        m_Native = static_cast<Behaviour*>(&m_GameObject->GetComponentAtIndex(1));
        m_Animator = static_cast<ManagedAnimator*>(Vorpex::AllocateObject(ManagedAnimator::VorpexClass()));
        // Ties the managed object to the native component. A test later checks that the fake was
        // handed exactly m_Native.
        BindScriptingWrapper(m_Animator, m_Native);
    }
    void TearDown() override
    {
        // Looked up by ID because a test may have destroyed the game object already. The map then
        // has no entry and nothing is destroyed a second time; m_GameObject itself would be
        // dangling.
        if (Object* gameObject = GetObjectIDMap().Find(m_GameObjectID))
            DestroyObjectChecked(gameObject, true);
    }

    // Not valid after a test destroys the object; from then on only the ID may be used.
    GameObject* m_GameObject = nullptr;
    int32_t m_GameObjectID = 0;
    // Belongs to the game object and goes with it.
    Behaviour* m_Native = nullptr;
    ManagedAnimator* m_Animator = nullptr;
};

TEST(AnimatorStringHash, IsTheCrc32OfTheUtf8BytesAndZeroForNullAndEmpty)
{
    // Checksums of the texts' UTF-8 bytes, read as signed integers.
    const struct
    {
        // Some literals are split after an escape because a hex escape takes in every hex digit
        // that follows. Without the split, the "be" of "ber" would become part of \xBC.
        const char* m_Text;
        // Signed, so a checksum with its top bit set is negative: 0xCBF43926 is 3421780262, and
        // less 4294967296 that is -873187034.
        int32_t m_Hash;
    } cases[] = {
        {"123456789", -873187034}, // the checksum's own check value, 0xCBF43926
        {"Idle", 2081823275},
        {"Base Layer.Idle", 1432961145},
        {"\xC3\xA9", 235179326}, // é
        {"Sprung \xC3\xBC"
         "ber die Kante",
         195950700},                   // ü in the middle
        {"\xE8\xB7\xB3", -1587772861}, // a three-byte character
    };
    for (const auto& c : cases)
    {
        // Two ways to the same number: the managed call starts from UTF-16 units, the native one
        // below from the UTF-8 bytes.
        EXPECT_EQ(ManagedAnimator::StringToHash(Text(c.m_Text)), c.m_Hash) << c.m_Text;
        EXPECT_EQ(AnimatorStringToHash(c.m_Text), c.m_Hash) << c.m_Text;
    }
    EXPECT_EQ(ManagedAnimator::StringToHash(Text("")), 0);
    EXPECT_EQ(ManagedAnimator::StringToHash(nullptr), 0);
    EXPECT_EQ(AnimatorStringToHash(nullptr), 0);
    EXPECT_EQ(AnimatorStringToHash(""), 0);
}

// Names hashed again come from what each thread remembers: a string whose
// text is no longer what was hashed at its address (the collector reusing
// the address) hashes afresh, and texts longer than is remembered, or of
// exactly that length, hash as before.
TEST(AnimatorStringHash, RepeatedNamesHashAsTheirTextWhateverTheirAddress)
{
    // Exactly 32 units, the length up to which names are remembered; the name below has 44 and
    // lies beyond it.
    const std::string exact(32, 'x');
    const std::string longer = "Base Layer.Locomotion.Idle -> Base Layer.Run";
    // The string objects are made once and used in all rounds, so from the second round on the
    // same addresses come back.
    System::String* names[] = {Text("Grounded"), Text("Speed"), Text(exact.c_str()), Text(longer.c_str())};
    const char* texts[] = {"Grounded", "Speed", exact.c_str(), longer.c_str()};
    // The first round hashes and the later ones may answer from memory. The names take turns, so
    // each is asked for again after three others.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ManagedAnimator::StringToHash(names[i]), AnimatorStringToHash(texts[i])) << round << " " << i;

    // Same address, same length, other text.
    char16_t* units = names[0]->GetChars();
    // Writes into the managed string itself, the direct way to put another text of equal length at
    // the same address. A memory that went by address and length alone would still answer for
    // "Grounded".
    units[0] = u'P';
    EXPECT_EQ(ManagedAnimator::StringToHash(names[0]), AnimatorStringToHash("Prounded"));
    // The last of the eight units, after the first one above, so a comparison that stops short of
    // the end is caught.
    units[7] = u'D';
    EXPECT_EQ(ManagedAnimator::StringToHash(names[0]), AnimatorStringToHash("ProundeD"));
    // A unit in the middle: index 4 is the "n", which turns "ProundeD" into "ProuudeD".
    units[4] = u'u';
    EXPECT_EQ(ManagedAnimator::StringToHash(names[0]), AnimatorStringToHash("ProuudeD"));
    // A pair cut short at the end cannot be converted: the name hashes as
    // the empty text, also when asked again.
    units[7] = char16_t(0xD800);
    EXPECT_EQ(ManagedAnimator::StringToHash(names[0]), 0);
    EXPECT_EQ(ManagedAnimator::StringToHash(names[0]), 0);
}

// Remembered names are compared with the text at their address in words of
// several widths; every length up to what is remembered (and past it), and a
// change of any one unit, must hash as the text's UTF-8 bytes do.
TEST(AnimatorStringHash, EveryLengthAndEveryChangedUnitHashAsTheUtf8Text)
{
    std::vector<std::string> texts = {
        "\xC3\xA9",                                         // é: two bytes from one unit
        "Sprung \xC3\xBC" "ber die Kante",                  // ü in the middle
        "\xE8\xB7\xB3\xE8\xB7\xB3",                         // three-byte characters
        "\xF0\x9F\x98\x80",                                 // a surrogate pair
        "a\xF0\x9F\x98\x80" "b\xE8\xB7\xB3" "cdefghijklmnopqrstuvwxyz01", // mixed, 31 units
    };
    const std::string alphabet = "Base Layer.Locomotion.Run-Jump_Attack 0123456789 abcdefghijklmnopqrstuvwxyz";
    // The lengths gather around 4, 8, 16, 32 and 64, one below and one above most of them, where a
    // comparison in wider words has to change to a shorter remainder.
    for (size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32, 33, 63, 64, 65, 100})
        texts.push_back(alphabet.substr(0, length));

    for (const std::string& text : texts)
    {
        System::String* name = Text(text.c_str());
        // The first call remembers the name, the next ones find it.
        for (int round = 0; round < 3; ++round)
            EXPECT_EQ(ManagedAnimator::StringToHash(name), AnimatorStringToHash(text.c_str())) << text << " " << round;
    }

    // One unit changed in place at each position, then put back: the text at
    // the remembered address is no longer what was hashed.
    for (size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32})
    {
        // These lengths stop at 32, since longer names are not remembered and a stale answer could
        // not come up.
        const std::string text = alphabet.substr(0, length);
        System::String* name = Text(text.c_str());
        char16_t* units = name->GetChars();
        for (size_t position = 0; position < length; ++position)
        {
            // The result is not needed. The call makes the unchanged text the remembered one, so
            // the change below meets a stale entry.
            ManagedAnimator::StringToHash(name);
            std::string changed = text;
            // The alphabet has no '#', so this is a real change at every position.
            changed[position] = '#';
            units[position] = u'#';
            EXPECT_EQ(ManagedAnimator::StringToHash(name), AnimatorStringToHash(changed.c_str()))
                << length << " at " << position;
            // The text is plain ASCII here, so each char is also its UTF-16 unit. Now the changed
            // text is the remembered one, and the check below covers the way back.
            units[position] = char16_t(text[position]);
            EXPECT_EQ(ManagedAnimator::StringToHash(name), AnimatorStringToHash(text.c_str()))
                << length << " back at " << position;
        }
    }
}

TEST_F(AnimatorScripting, ParameterFailuresAreReportedWithTheName)
{
    FakeAnimatorScripting fake;
    fake.AddParameter(AnimatorStringToHash("Grounded"), FakeAnimatorScripting::kBool);
    // The last argument marks the parameter as driven by a curve, which is what makes SetInteger
    // fail further down.
    fake.AddParameter(AnimatorStringToHash("Speed"), FakeAnimatorScripting::kInt, true);
    fake.AddParameter(AnimatorStringToHash("Jump"), FakeAnimatorScripting::kTrigger);
    const struct
    {
        const char* m_What;
        // Run later, inside the loop, so that each call has a log of its own.
        std::function<void()> m_Call;
        // "Speed" is an int driven by a curve, yet setting it as a bool reports the type: the type
        // mismatch wins over the curve.
        Lines m_Logged;
    } cases[] = {
        {"bool set", [&] { m_Animator->SetBool(Text("Grounded"), true); }, {}},
        {"trigger set", [&] { m_Animator->SetTrigger(Text("Jump")); }, {}},
        {"unknown bool",
         [&] { m_Animator->SetBool(Text("Flying"), true); },
         {"Parameter 'Flying' does not exist."}},
        {"trigger on a bool",
         [&] { m_Animator->SetTrigger(Text("Grounded")); },
         {"Parameter type 'Grounded' does not match."}},
        {"int driven by a curve",
         [&] { m_Animator->SetInteger(Text("Speed"), 3); },
         {"Parameter 'Speed' is controlled by a curve."}},
        {"bool on an int",
         [&] { m_Animator->SetBool(Text("Speed"), false); },
         {"Parameter type 'Speed' does not match."}},
        {"unknown bool read",
         [&] { EXPECT_FALSE(m_Animator->GetBool(Text("Flying"))); },
         {"Parameter 'Flying' does not exist."}},
        {"null name", [&] { m_Animator->SetBool(nullptr, true); }, {"Parameter '' does not exist."}},
        {"empty name", [&] { m_Animator->SetTrigger(Text("")); }, {"Parameter '' does not exist."}},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        c.m_Call();
        EXPECT_EQ(Messages(log), c.m_Logged) << c.m_What;
    }
    // Set by the first case; the trigger call on the same parameter, refused for its type, has not
    // changed it.
    EXPECT_EQ(fake.m_Parameters[AnimatorStringToHash("Grounded")].m_Value, 1);
    // Still 0: the refused SetInteger did not store its 3.
    EXPECT_EQ(fake.m_Parameters[AnimatorStringToHash("Speed")].m_Value, 0);
    EXPECT_TRUE(m_Animator->GetBool(Text("Grounded")));
    EXPECT_EQ(fake.m_LastAnimator, m_Native);
    // Each call reached the animator once, with the name's hash.
    EXPECT_EQ(fake.m_Calls[0], "SetBool " + Hash("Grounded") + " 1");
    EXPECT_EQ(fake.m_Calls[3], "SetTrigger " + Hash("Grounded"));
    EXPECT_EQ(fake.m_Calls[4], "SetInteger " + Hash("Speed") + " 3");
    // A null or empty name reaches the animator as the hash 0.
    EXPECT_EQ(fake.m_Calls[7], "SetBool 0 1");
    EXPECT_EQ(fake.m_Calls[8], "SetTrigger 0");
}

TEST_F(AnimatorScripting, NamesReachTheAnimatorAsTheHashOfTheirUtf8Text)
{
    FakeAnimatorScripting fake;
    // With 58 units this name is longer than the 32 that are remembered, so its second call has to
    // hash again and still give the same number.
    const std::string longName = "Base Layer.Locomotion.Grounded.WhileCarryingTheHeavyShield";
    const char* names[] = {"Grounded", "\xC3\xBC" "berKante", "\xF0\x9F\x98\x80", longName.c_str()};
    // The fake knows none of these names as parameters. It records the calls all the same, and
    // only those are compared.
    for (const char* name : names)
    {
        System::String* managed = Text(name);
        // Twice: hashed, then remembered.
        m_Animator->SetBool(managed, true);
        m_Animator->SetBool(managed, false);
    }
    EXPECT_EQ(fake.m_Calls, (Lines{"SetBool " + Hash("Grounded") + " 1", "SetBool " + Hash("Grounded") + " 0",
                                   "SetBool " + Hash(names[1]) + " 1", "SetBool " + Hash(names[1]) + " 0",
                                   "SetBool " + Hash(names[2]) + " 1", "SetBool " + Hash(names[2]) + " 0",
                                   "SetBool " + Hash(names[3]) + " 1", "SetBool " + Hash(names[3]) + " 0"}));
}

TEST_F(AnimatorScripting, ANullReceiverRaisesAnEmptyNullReference)
{
    FakeAnimatorScripting fake;
    using SetBoolString = void (*)(ManagedAnimator*, System::String*, bool);
    // Found by its full signature and called as a plain function, because calling a member
    // function through a null pointer is undefined in C++.
    const Vorpex::InternalCallEntry entry =
        Vorpex::ResolveInternalCall("NuvraEngine.Animator::SetBoolString(System.String,System.Boolean)");
    ASSERT_NE(entry.m_Function, nullptr);
    // The pointer type has to agree with the registered function: receiver first, then the string
    // and the bool. The compiler cannot check this cast.
    const auto setBool = reinterpret_cast<SetBoolString>(entry.m_Function);
    const ScriptingTests::RaisedException raised = CatchManaged([&] { setBool(nullptr, Text("Grounded"), true); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
    // The exception comes before the animator is reached, so the fake has seen nothing.
    EXPECT_EQ(fake.m_Calls, Lines{});
}

TEST_F(AnimatorScripting, WithoutAControllerNothingIsReportedAndRecordsAreZero)
{
    LogCapture log;
    // No fake is installed in this test, so the calls go to the real component, which has no
    // controller. Unlike an unknown parameter on the fake, these names are not reported.
    m_Animator->SetBool(Text("Grounded"), true);
    m_Animator->SetInteger(Text("Speed"), 2);
    m_Animator->SetTrigger(Text("Jump"));
    EXPECT_FALSE(m_Animator->GetBool(Text("Grounded")));
    const AnimatorStateInfo info = m_Animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.m_FullPathHash, 0);
    EXPECT_EQ(info.m_Length, 0.0f);
    EXPECT_FALSE(info.get_loop());
    EXPECT_EQ(Messages(log), Lines{});
}

TEST_F(AnimatorScripting, PlayByNamePassesTheLayerHoldingTheStateAndAStartThatDoesNotRestart)
{
    FakeAnimatorScripting fake;
    // Every frame: the same request, which an animator in the state keeps playing.
    for (int frame = 0; frame < 3; ++frame)
        m_Animator->PlayByName(Text("Idle"));
    // The layer goes through as given, while the start time keeps its default.
    m_Animator->PlayByName(Text("Idle"), 2);
    m_Animator->PlayByName(Text("Idle"), 1, 0.25f);
    // Play takes the hash itself, so 7 arrives unchanged.
    m_Animator->Play(7, 0, 0.5f);
    // What a call with only a name sends: layer -1 and a start time of negative infinity, which is
    // printed as "-inf".
    const std::string fromStart = "Play " + Hash("Idle") + " -1 -inf 0 0";
    EXPECT_EQ(fake.m_Calls, (Lines{fromStart, fromStart, fromStart, "Play " + Hash("Idle") + " 2 -inf 0 0",
                                   "Play " + Hash("Idle") + " 1 0.25 0 0", "Play 7 0 0.5 0 0"}));
}

TEST_F(AnimatorScripting, TheCurrentStateRecordAnswersItsNamesAndABadLayerIsReported)
{
    FakeAnimatorScripting fake;
    // Qualified, because the using declaration above makes the bare name the managed record. The
    // test fills the native one and reads it back through the managed type.
    Nuvra::AnimatorStateInfo idle;
    idle.m_NameHash = static_cast<uint32_t>(AnimatorStringToHash("Idle"));
    idle.m_PathHash = static_cast<uint32_t>(AnimatorStringToHash("Locomotion.Idle"));
    idle.m_FullPathHash = static_cast<uint32_t>(AnimatorStringToHash("Base Layer.Locomotion.Idle"));
    idle.m_TagHash = static_cast<uint32_t>(AnimatorStringToHash("Calm"));
    idle.m_NormalizedTime = 0.4f;
    idle.m_Length = 2.5f;
    idle.m_Speed = 1.0f;
    idle.m_SpeedMultiplier = 2.0f;
    idle.m_Loop = 1;
    // Two layers make 0 and 1 valid, so 2 and -1 below are the nearest invalid indices on either
    // side.
    fake.m_Layers = {idle, Nuvra::AnimatorStateInfo{}};

    LogCapture log;
    const AnimatorStateInfo info = m_Animator->GetCurrentAnimatorStateInfo(0);
    // Compares the raw bytes, so the native and managed records must have the same size, field
    // order and padding. A field added to one of them has to be added to the other.
    EXPECT_EQ(std::memcmp(&info, &idle, sizeof(info)), 0);
    EXPECT_FLOAT_EQ(info.get_speedMultiplier(), 2.0f);
    for (const char* name : {"Idle", "Locomotion.Idle", "Base Layer.Locomotion.Idle"})
        EXPECT_TRUE(info.IsName(Text(name))) << name;
    EXPECT_FALSE(info.IsName(Text("Run")));
    // The empty text hashes to 0, and none of the three name hashes is 0.
    EXPECT_FALSE(info.IsName(Text("")));
    EXPECT_TRUE(info.IsTag(Text("Calm")));
    // "Idle" is a name of this state but not its tag; the two tests do not mix.
    EXPECT_FALSE(info.IsTag(Text("Idle")));
    EXPECT_TRUE(info.get_loop());
    EXPECT_EQ(Messages(log), Lines{});

    for (int32_t layer : {2, -1})
    {
        LogCapture bad;
        // A bad layer does not raise: it gives a record of zeros and one message naming the index.
        const AnimatorStateInfo zero = m_Animator->GetCurrentAnimatorStateInfo(layer);
        const AnimatorStateInfo expected{};
        EXPECT_EQ(std::memcmp(&zero, &expected, sizeof(zero)), 0) << layer;
        EXPECT_EQ(Messages(bad), Lines{"Invalid Layer Index '" + std::to_string(layer) + "'"});
    }
}

TEST_F(AnimatorScripting, SettingsAndUpdatePassThrough)
{
    FakeAnimatorScripting fake;
    m_Animator->set_applyRootMotion(true);
    m_Animator->SetLayerWeight(1, 0.75f);
    m_Animator->set_speed(1.5f);
    // Reading the speed also goes to the animator, so "GetSpeed" stands between the set and the
    // update in the expected calls.
    EXPECT_FLOAT_EQ(m_Animator->get_speed(), 1.5f);
    m_Animator->Update(0.25f);
    EXPECT_EQ(fake.m_Calls, (Lines{"SetApplyRootMotion 1", "SetLayerWeight 1 0.75", "SetSpeed 1.5",
                                   "GetSpeed", "Update 0.25"}));
}

TEST_F(AnimatorScripting, ADestroyedAnimatorRaisesAnEmptyNullReference)
{
    FakeAnimatorScripting fake;
    // Only the native side goes. m_Animator is still a valid managed object, now without its
    // component, and TearDown finds no game object left to destroy.
    DestroyObjectChecked(m_GameObject, true);
    const std::function<void()> calls[] = {
        [&] { m_Animator->SetBool(Text("Grounded"), true); },
        [&] { m_Animator->GetCurrentAnimatorStateInfo(0); },
        [&] { m_Animator->PlayByName(Text("Idle")); },
        [&] { m_Animator->get_speed(); },
        [&] { m_Animator->Update(0.1f); },
    };
    // Each entry point is tried by itself, since each has to notice the missing component before
    // using it.
    for (const auto& call : calls)
    {
        const ScriptingTests::RaisedException raised = CatchManaged(call);
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
        EXPECT_EQ(raised.m_Message, "");
    }
    // The fake is installed so that a call slipping past the check would leave a line here.
    EXPECT_EQ(fake.m_Calls, Lines{});
}

TEST(AnimatorTransitionInfo, EntryAndExitAreBitsOneAndTwo)
{
    const struct
    {
        int32_t m_Type;
        bool m_Entry;
        bool m_Exit;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {4, false, true}, {7, true, true}};
    // The bits are counted from zero: entry has the value 2 and exit the value 4. A type of 1 is
    // neither, and 7, which is 1 + 2 + 4, is both.
    for (const auto& c : cases)
    {
        AnimatorTransitionInfo info{};
        info.m_TransitionType = c.m_Type;
        EXPECT_EQ(info.get_isEntry(), c.m_Entry) << c.m_Type;
        EXPECT_EQ(info.get_isExit(), c.m_Exit) << c.m_Type;
    }
    AnimatorTransitionInfo named{};
    named.m_NameHash = AnimatorStringToHash("Idle -> Run");
    named.m_FullPathHash = AnimatorStringToHash("Base Layer.Idle -> Base Layer.Run");
    named.m_UserNameHash = AnimatorStringToHash("Sprint");
    // IsName accepts the short and the full form; the user name is matched by IsUserName alone.
    EXPECT_TRUE(named.IsName(Text("Idle -> Run")));
    EXPECT_TRUE(named.IsName(Text("Base Layer.Idle -> Base Layer.Run")));
    EXPECT_FALSE(named.IsName(Text("Sprint")));
    EXPECT_TRUE(named.IsUserName(Text("Sprint")));
}

TEST(BoneRecords, CrossToNativeFormWithTheirOwnTextsWhichTheCleanupFrees)
{
    NuvraEngine::HumanBone bone{};
    bone.set_boneName(Text("mixamo:LeftUpLeg"));
    bone.set_humanName(Text("LeftUpperLeg"));
    bone.m_Limit.m_Min = NuvraEngine::Vector3(-90.0f, -30.0f, -10.0f);
    bone.m_Limit.m_Center = NuvraEngine::Vector3(0.0f, 5.0f, 0.0f);
    bone.m_Limit.m_AxisLength = 0.42f;
    bone.m_Limit.m_UseDefaultValues = 1;
    HumanBoneRecord human;
    // The record gets its own copies of both names, so it must go through the cleanup below, which
    // frees them.
    HumanBoneToNative(bone, human);
    // Asserted first, so that the text comparison does not run on a missing name.
    ASSERT_NE(human.m_BoneName, nullptr);
    EXPECT_STREQ(human.m_BoneName, "mixamo:LeftUpLeg");
    EXPECT_STREQ(human.m_HumanName, "LeftUpperLeg");
    // The limit is compared byte by byte, so both sides must lay it out alike.
    EXPECT_EQ(std::memcmp(&human.m_Limit, &bone.m_Limit, sizeof(human.m_Limit)), 0);
    CleanupHumanBoneRecord(human);
    // The cleanup also clears the pointers, so the record does not keep the address of freed text.
    EXPECT_EQ(human.m_BoneName, nullptr);
    EXPECT_EQ(human.m_HumanName, nullptr);

    NuvraEngine::SkeletonBone skeleton{};
    // Split because "f" is a hex digit and would otherwise be taken into the escape before it.
    skeleton.m_Name = Text("H\xC3\xBC"
                           "fte");
    skeleton.m_Position = NuvraEngine::Vector3(1.0f, 2.0f, 3.0f);
    // The other components stay zero, which makes this the identity rotation.
    skeleton.m_Rotation.w = 1.0f;
    skeleton.m_Scale = NuvraEngine::Vector3(1.0f, 1.0f, 2.0f);
    skeleton.m_TransformModified = 1;
    SkeletonBoneRecord record;
    SkeletonBoneToNative(skeleton, record);
    EXPECT_STREQ(record.m_Name, "H\xC3\xBC"
                                "fte");
    EXPECT_EQ(record.m_Position.z, 3.0f);
    EXPECT_EQ(record.m_Rotation.w, 1.0f);
    EXPECT_EQ(record.m_Scale.z, 2.0f);
    EXPECT_EQ(record.m_TransformModified, 1);
    CleanupSkeletonBoneRecord(record);
    EXPECT_EQ(record.m_Name, nullptr);

    // A record without names crosses with null texts.
    HumanBoneRecord unnamed;
    HumanBoneToNative(NuvraEngine::HumanBone{}, unnamed);
    EXPECT_EQ(unnamed.m_BoneName, nullptr);
    // The cleanup has to accept names that are null.
    CleanupHumanBoneRecord(unnamed);
}

TEST(AnimationScriptingClassCache, FindsAllNineClassesWithoutReportingAny)
{
    // Opened before the release, so a class that is not found during the new lookup would show up
    // in this log.
    LogCapture log;
    // Dropped and rebuilt as a domain reload does.
    ReleaseScriptingClassCaches();
    const AnimationScriptingClasses& classes = GetAnimationScriptingClasses();
    // Each entry is compared with the class its own C++ type registers, so two entries swapped in
    // the cache would fail.
    EXPECT_EQ(classes.m_AnimationEvent, NuvraEngine::AnimationEvent::VorpexClass());
    EXPECT_EQ(classes.m_AnimationState, NuvraEngine::AnimationState::VorpexClass());
    EXPECT_EQ(classes.m_Animator, ManagedAnimator::VorpexClass());
    EXPECT_EQ(classes.m_AnimatorClipInfo, NuvraEngine::AnimatorClipInfo::VorpexClass());
    EXPECT_EQ(classes.m_AnimatorStateInfo, AnimatorStateInfo::VorpexClass());
    EXPECT_EQ(classes.m_AnimatorTransitionInfo, AnimatorTransitionInfo::VorpexClass());
    EXPECT_EQ(classes.m_AnimatorControllerPlayable,
              NuvraEngine::Experimental::Director::AnimatorControllerPlayable::VorpexClass());
    EXPECT_EQ(classes.m_HumanBone, NuvraEngine::HumanBone::VorpexClass());
    EXPECT_EQ(classes.m_SkeletonBone, NuvraEngine::SkeletonBone::VorpexClass());
    EXPECT_EQ(Messages(log), Lines{});
}

TEST(AnimatorBindingsCompleteness, EveryCallOfTheAnimatorIsRegistered)
{
    const std::map<std::string, std::vector<std::string>> listed =
        ScriptingTests::ReadListedInternalCallNames();
    const auto found = listed.find("NuvraEngine.Animator");
    // Asserted, because the iterator is read on the next line.
    ASSERT_NE(found, listed.end());
    // Without the count, an empty or shortened list would let the loop below pass without checking
    // much. A call added to or taken from the list changes this number.
    EXPECT_EQ(found->second.size(), 12u);
    // Tests by name only that each call is registered; none of them is run here.
    for (const std::string& name : found->second)
        EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
}
} // namespace
} // namespace Nuvra::Testing
