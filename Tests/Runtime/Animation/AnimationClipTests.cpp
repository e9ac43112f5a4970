// The AnimationClip asset: its range and length, the events passed between
// two clip times, what makes a clip a human motion, the notices its users
// get, and its stored form: the rotation curves kept plain or compressed,
// the stored bindings, and older data read through its stored layout.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"

#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Animation/SavedMessageTable.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/MuscleClipFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace Nuvra::Testing
{
// An object that uses motions, as an animator controller does. Stands in
// for the Animator row: the real controller has handlers of its own.
class MotionUser : public EditorExtension
{
    // Takes over the Animator class ID, so messages registered for that class in these tests reach
    // this type.
    NUVRA_DECLARE_STAND_IN_CLASS(MotionUser, ClassIDs::Animator, EditorExtension)
public:
    MotionUser(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    // Built with its owner, so that a notice sent to the list's users can find this object.
    UserList m_Motions{this};
    std::vector<std::string> m_Messages;
};

// Stores nothing of its own: neither the user list nor the recorded messages is part of the
// object's data.
template <class TransferFunction> void MotionUser::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(MotionUser)

namespace
{
// The cast is unchecked. It holds because the test registers this for the Animator class, which
// MotionUser stands in for.
void OnMotionModified(Object& receiver, int32_t, const MessageData&)
{
    static_cast<MotionUser&>(receiver).m_Messages.push_back("modified");
}

void OnMotionDeleted(Object& receiver, int32_t, const MessageData&)
{
    static_cast<MotionUser&>(receiver).m_Messages.push_back("deleted");
}

// The layout of an older stored clip: the fields a guided read converts.
struct OldClipLayout
{
    static constexpr const char* kTypeName = "AnimationClip";

    int m_Version = 5;
    EngineString m_Name;
    dynamic_array<FloatCurve> m_FloatCurves{kMemAnimation};
    bool m_HasAnimationType = false;
    int32_t m_AnimationType = 0;

    // ReadOld passes both the tree generator and the writer through this one function, so the
    // described layout and the bytes cannot drift apart.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version is what the clip's read later uses to choose its conversions, so each test
        // case sets it before storing.
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaReferenceField);
        // When false, the field is missing from the tree and from the bytes alike, which differs
        // from a stored 0.
        if (m_HasAnimationType)
            transfer.Transfer(m_AnimationType, "m_AnimationType");
    }
};

// The start of a clip's stream, up to its rotation lists.
struct StoredRotationLists
{
    static constexpr const char* kTypeName = "AnimationClip";

    EngineString m_Name;
    bool m_Legacy = false;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = false;
    dynamic_array<QuaternionCurve> m_RotationCurves{kMemAnimation};
    dynamic_array<CompressedAnimationCurve> m_CompressedRotationCurves{kMemAnimation};

    // Has to follow the clip's own field order exactly, because a plain stream carries no names.
    // It may stop after the rotation lists, since nothing checks that the whole stream was used.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Legacy, "m_Legacy");
        transfer.Transfer(m_Compressed, "m_Compressed");
        transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve");
        // The three flags before this are single bytes. Without the alignment the first list's
        // count would be read from the wrong offset.
        transfer.Align();
        transfer.Transfer(m_RotationCurves, "m_RotationCurves");
        transfer.Transfer(m_CompressedRotationCurves, "m_CompressedRotationCurves");
    }
};

// A single key at time 0, enough for a curve whose class and attribute are what the test looks at.
FloatCurve AnimatorCurve(const char* attribute)
{
    FloatCurve curve;
    curve.classID = ClassIDs::Animator;
    curve.attribute = attribute;
    curve.curve.AddKey(Keyframe(0.0f, 1.0f));
    return curve;
}

// Two identity keys, so lastTime alone decides how far the curve extends the clip's range: a
// lastTime of 5 gives 0 to 5.
QuaternionCurve RotationCurve(const char* path, float lastTime)
{
    QuaternionCurve curve;
    curve.path = path;
    curve.curve.AddKey(KeyframeQuat(0.0f, Quaternionf::Identity()));
    curve.curve.AddKey(KeyframeQuat(lastTime, Quaternionf::Identity()));
    return curve;
}

// The flags go to the writer, which lets a test compare the size of the same clip stored with
// different options.
dynamic_array<uint8_t> WriteClip(AnimationClip& clip, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer(flags);
    writer.GetCachedWriter().Open(&provider);
    clip.TransferWrite(writer);
    // Hands over what the cached writer still buffers. The array is complete only after this call.
    writer.GetCachedWriter().Finish();
    return bytes;
}

template <class Record> void ReadStream(const dynamic_array<uint8_t>& bytes, Record& record)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    // Engine objects are read through their virtual entry point, while the plain layout structs
    // above only have the Transfer template. The branch is settled at compile time because neither
    // kind offers the other's call.
    if constexpr (std::is_base_of_v<Object, Record>)
        record.TransferRead(reader);
    else
        record.Transfer(reader);
    reader.GetCachedReader().Close();
}

// Gives each test clips that are destroyed with the fixture, and three ways to push a clip through
// the type-tree reader: from given bytes and tree, from an old layout, and from a live clip whose
// tree and bytes are generated together.
class AnimationClipAsset : public ::testing::Test
{
protected:
    ~AnimationClipAsset() override
    {
        for (Object* object : m_Made)
            DestroySingleObject(object);
    }
    AnimationClip* NewClip()
    {
        auto* clip = static_cast<AnimationClip*>(
            ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        // The fixture now owns the clip. A test that destroys it by hand must take it out of
        // m_Made first, or it would be destroyed twice.
        m_Made.push_back(clip);
        return clip;
    }
    // Reads data stored with the given layout, as a file of that layout is
    // read; the read must log nothing.
    AnimationClip* ReadGuided(const TypeTree& tree, const dynamic_array<uint8_t>& bytes)
    {
        LogCapture log;
        AnimationClip* clip = NewClip();
        MemoryCacheReader input(bytes);
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, tree.Root(), 0, bytes.size());
        reader.GetCachedReader().Open(&input, 0, bytes.size());
        // Enters the tree's root node. The clip's fields are looked up among that node's children,
        // so this must come before the read and be closed by EndTransfer.
        EXPECT_NE(reader.BeginTransfer("Base", "AnimationClip", nullptr, 0), TypeTreeGuidedReader::kFieldAbsent);
        clip->TransferGuidedRead(reader);
        reader.EndTransfer();
        // Checked before the reader is closed: a read past the end of the bytes would show here,
        // even if the fields looked plausible.
        EXPECT_FALSE(reader.GetCachedReader().HasError());
        reader.GetCachedReader().Close();
        EXPECT_TRUE(log.Entries().empty());
        return clip;
    }
    // Describes the old layout as a tree, writes the same values as bytes, and reads both into a
    // current clip, as happens with data stored by an older version.
    AnimationClip* ReadOld(OldClipLayout& old)
    {
        TypeTree tree;
        TypeTreeGenerator generator(tree, kTransferNoFlags);
        generator.BeginNode("Base", "AnimationClip", &old, kMetaNoFlags);
        old.Transfer(generator);
        generator.EndNode();
        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        old.Transfer(writer);
        writer.GetCachedWriter().Finish();
        return ReadGuided(tree, bytes);
    }
    AnimationClip* ReadGuided(AnimationClip& source)
    {
        TypeTree tree;
        TypeTreeGenerator generator(tree, kTransferNoFlags);
        generator.BeginNode("Base", "AnimationClip", &source, kMetaNoFlags);
        source.TransferTypeTree(generator);
        generator.EndNode();
        // Written with the same flags as the tree above. Other flags could leave out a field that
        // the tree announces and shift everything after it.
        return ReadGuided(tree, WriteClip(source, kTransferNoFlags));
    }

    // A test that builds a table of its own gets the binary's back once
    // its objects are gone (members go after the destructor's body).
    SavedMessageTable m_SavedTable;
    std::vector<Object*> m_Made;
};

// Walks through the sources of a clip's range, from no content up to a muscle clip, and shows
// where length and range part ways.
TEST_F(AnimationClipAsset, RangeAndLengthFollowKeysEventsAndMuscleClip)
{
    AnimationClip* empty = NewClip();
    empty->SetLegacy(true);
    // With no keys and no events the range falls back to one second, so the length is never zero
    // for an empty clip.
    EXPECT_EQ(empty->GetRange(), AnimationClip::Range(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(empty->GetLength(), 1.0f);

    // The last object reference holds one frame.
    AnimationClip* references = NewClip();
    references->SetSampleRate(30.0f);
    PPtrCurve& swap = references->GetPPtrCurves().emplace_back();
    swap.curve.push_back(PPtrKeyframe{0.0f, {}});
    swap.curve.push_back(PPtrKeyframe{2.0f, {}});
    EXPECT_FLOAT_EQ(references->GetRange().first, 0.0f);
    // A reference key has no later key to end it, so one frame is added: 2 + 1/30, about 2.033
    // seconds at 30 samples per second.
    EXPECT_FLOAT_EQ(references->GetRange().second, 2.0f + 1.0f / 30.0f);

    AnimationClip* oneEvent = NewClip();
    oneEvent->GetEvents().emplace_back().time = 3.0f;
    EXPECT_EQ(oneEvent->GetRange(), AnimationClip::Range(3.0f, 3.0f));
    // Not legacy and without muscle clip: the range's end, not its span.
    EXPECT_FLOAT_EQ(oneEvent->GetLength(), 3.0f);

    // The cached range is dropped by a change made by code.
    oneEvent->GetRotationCurves().push_back(RotationCurve("Hips", 5.0f));
    // Still the old answer, although a curve now reaches 5: the range was cached by the calls
    // above, and editing the list directly does not reset it.
    EXPECT_EQ(oneEvent->GetRange(), AnimationClip::Range(3.0f, 3.0f));
    oneEvent->ClipWasModified(false);
    // Recomputed over everything: the curve spans 0 to 5 and the event at 3 lies inside, so the
    // event no longer sets the bounds.
    EXPECT_EQ(oneEvent->GetRange(), AnimationClip::Range(0.0f, 5.0f));

    // With a muscle clip, a non-legacy clip plays the muscle clip's span.
    Motivo::ClipMuscleConstant* muscle = NewBlobRecord<Motivo::ClipMuscleConstant>(oneEvent->GetClipAllocator());
    muscle->m_StartTime = 0.5f;
    muscle->m_StopTime = 2.0f;
    oneEvent->SetMuscleClip(muscle, sizeof(*muscle));
    // Stop minus start, 2.0 - 0.5, while the curves still reach 5.
    EXPECT_FLOAT_EQ(oneEvent->GetLength(), 1.5f);
    oneEvent->SetLegacy(true);
    // A legacy clip ignores the muscle clip, so the length comes from the curve range again.
    EXPECT_FLOAT_EQ(oneEvent->GetLength(), 5.0f);
}

struct EventWalkCase
{
    const char* m_Name;
    bool m_Reverse;
    float m_From;
    float m_To;
    std::vector<float> m_Fired;
};

TEST_F(AnimationClipAsset, EventsBetweenTwoTimesFireInPlayingOrder)
{
    AnimationClip* clip = NewClip();
    for (float time : {0.05f, 0.1f, 0.2f, 0.5f, 0.9f})
        clip->GetEvents().emplace_back().time = time;
    // A direct step leaves out its start and includes its end: 0.2 to 0.5 fires only 0.5. A
    // forward step whose end is smaller than its start wraps around, and there the event lying
    // exactly on the end stays out: 0.8 to 0.1 gives 0.9 and 0.05, but not 0.1. Events are
    // expected in playing order, so backward rows list falling times.
    const EventWalkCase cases[] = {
        {"forward: the end fires, the start not", false, 0.2f, 0.5f, {0.5f}},
        {"forward past the end", false, 0.8f, 0.1f, {0.9f, 0.05f}},
        {"backward: the end fires, the start not", true, 0.5f, 0.1f, {0.2f, 0.1f}},
        {"backward, ending between events", true, 0.5f, 0.15f, {0.2f}},
        {"backward past the start", true, 0.1f, 0.8f, {0.05f, 0.9f}},
        {"no step", false, 0.5f, 0.5f, {}},
    };
    for (const EventWalkCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::vector<float> fired;
        // The callback is a plain function pointer, so the lambda captures nothing and reaches the
        // result vector through the context argument.
        clip->FireAnimationEvents([](AnimationEvent& event, void* context)
                                  { static_cast<std::vector<float>*>(context)->push_back(event.time); },
                                  &fired, c.m_Reverse, c.m_From, c.m_To);
        // Exact float comparison is sound here: the times are stored and handed back without
        // arithmetic, from the same literals.
        EXPECT_EQ(fired, c.m_Fired);
    }
}

// Regression: a handler emptying the event list must end the walk, not
// have it read the events that were there before.
TEST_F(AnimationClipAsset, AHandlerThatEmptiesTheEventsEndsTheWalk)
{
    AnimationClip* clip = NewClip();
    for (float time : {0.1f, 0.2f, 0.3f})
        clip->GetEvents().emplace_back().time = time;
    struct Context
    {
        AnimationClip* m_Clip;
        int m_Calls = 0;
    } context{clip};
    // Both directions are tried because they step through the list differently, and either could
    // go on with a stale index or count.
    for (bool reverse : {false, true})
    {
        context.m_Calls = 0;
        // The forward pass leaves the list empty, so the backward pass has to refill it. The right
        // side of the assignment is evaluated first, so sizes 0, 1 and 2 give the times 0.1, 0.2
        // and 0.3.
        while (clip->GetEvents().size() < 3)
            clip->GetEvents().emplace_back().time = 0.1f * static_cast<float>(clip->GetEvents().size() + 1);
        clip->FireAnimationEvents(
            [](AnimationEvent&, void* data)
            {
                auto& walk = *static_cast<Context*>(data);
                ++walk.m_Calls;
                // Destroys the very event the handler was called for. Nothing may touch that
                // reference afterwards, which is why this comes last.
                walk.m_Clip->GetEvents().clear();
            },
            &context, reverse, reverse ? 1.0f : 0.0f, reverse ? 0.0f : 1.0f);
        // All three events lie between the two times, so any count above 1 would mean the walk
        // went on after the list was emptied.
        EXPECT_EQ(context.m_Calls, 1);
    }
}

TEST_F(AnimationClipAsset, OnlyMuscleAndGoalCurvesOnTheAnimatorMakeAHumanMotion)
{
    // The muscle names are looked up in a table that has to be built before any curve can be
    // recognised.
    Motivo::InitializeHumanCurveNames();
    AnimationClip* root = NewClip();
    root->GetFloatCurves().push_back(AnimatorCurve("RootT.x"));
    // The curve sits on the Animator, but root motion alone does not make a clip human.
    EXPECT_FALSE(root->IsHumanMotion());

    AnimationClip* muscle = NewClip();
    muscle->GetFloatCurves().push_back(AnimatorCurve(Motivo::GetHumanCurveName(Motivo::kMuscleCurveStart)));
    EXPECT_TRUE(muscle->IsHumanMotion());

    // The same name on another component does not count.
    muscle->GetFloatCurves()[0].classID = ClassIDs::Transform;
    EXPECT_FALSE(muscle->IsHumanMotion());
}

// Follows one clip through renaming, loading and deletion, and records both kinds of notice:
// messages to linked users and the callback of the legacy players.
TEST_F(AnimationClipAsset, UsersHearOfChangesAndOfDeletion)
{
    RegisterMessageHandler(ClassIDs::Animator, kOnDidModifyMotion, &OnMotionModified, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Animator, kOnDidDeleteMotion, &OnMotionDeleted, kMessageParameterNone);
    // Handlers take effect only once the table is built from them. The fixture's saved table
    // undoes this after the test.
    BuildMessageTable();

    AnimationClip* clip = NewClip();
    clip->SetName("Walk");
    auto* user =
        static_cast<MotionUser*>(RegisterRuntimeObject(MotionUser::Produce(kMemBaseObject, kCreateObjectDefault)));
    clip->AddUser(user->m_Motions);

    clip->SetName("Walk");
    // Setting the name it already has is no change, so no message may go out.
    EXPECT_TRUE(user->m_Messages.empty());
    clip->SetName("Run");
    // The legacy players' callback hears of the load and of the end, with
    // the clip's own list of playing states.
    static std::vector<std::pair<AnimationClip*, IntrusiveList<AnimationState>*>> s_Changes;
    // The list is static because a callback without captures has no other way to reach it. It is
    // cleared so that a repeated run starts empty.
    s_Changes.clear();
    AnimationClip::SetClipChangedCallback([](AnimationClip* changed, IntrusiveList<AnimationState>& states)
                                          { s_Changes.emplace_back(changed, &states); });
    clip->AwakeAfterLoad(kAwakeLoadedFromFile);
    // Taken while the clip is alive and used later only as an address to compare, never to read
    // through.
    IntrusiveList<AnimationState>* states = &clip->GetAnimationStates();
    // The test destroys the clip itself, so the fixture must forget it first.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), clip));
    DestroySingleObject(clip);
    // Back to the one the legacy Animation class installed at start-up.
    AnimationClip::SetClipChangedCallback(&AnimationState::OnLegacyClipChanged);
    // The three messages come from the rename to "Run", the load, and the deletion, in that order.
    EXPECT_EQ(user->m_Messages, (std::vector<std::string>{"modified", "modified", "deleted"}));
    ASSERT_EQ(s_Changes.size(), 2u);
    EXPECT_EQ(s_Changes[0].first, clip);
    EXPECT_EQ(s_Changes[0].second, states);
    // On deletion the callback is given no clip, which tells the players to let go of the one they
    // had.
    EXPECT_EQ(s_Changes[1].first, nullptr);
    // Deleting the clip unlinked the user both ways.
    EXPECT_EQ(user->m_Motions.GetEntryCount(), 0u);
    // Made outside NewClip and so not in m_Made; nothing else would destroy it.
    DestroySingleObject(user);
}

TEST_F(AnimationClipAsset, RotationsAreStoredPlainOrCompressed)
{
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        AnimationClip* clip = NewClip();
        clip->SetCompressed(compressed);
        clip->GetRotationCurves().push_back(RotationCurve("Hips", 1.0f));
        clip->GetRotationCurves().push_back(RotationCurve("Hips/Spine", 2.0f));

        StoredRotationLists stored;
        ReadStream(WriteClip(*clip, kTransferNoFlags), stored);
        // Exactly one of the two lists is filled, depending on the flag; the other is stored empty
        // rather than left out.
        EXPECT_EQ(stored.m_RotationCurves.size(), compressed ? 0u : 2u);
        EXPECT_EQ(stored.m_CompressedRotationCurves.size(), compressed ? 2u : 0u);

        AnimationClip* back = NewClip();
        ReadStream(WriteClip(*clip, kTransferNoFlags), *back);
        // Whichever form was stored, the clip ends up with plain rotation curves again, in their
        // original order.
        ASSERT_EQ(back->GetRotationCurves().size(), 2u);
        EXPECT_EQ(back->GetRotationCurves()[1].path, "Hips/Spine");
        // The range is computed from the rebuilt keys, so this also shows that the key times come
        // through compression: the second curve ends at 2.
        EXPECT_FLOAT_EQ(back->GetRange().second, 2.0f);
    }
}

// Checks the option on both outputs, the bytes and the type tree. They must agree, because a
// reader guided by the tree would otherwise expect a list that was not written.
TEST_F(AnimationClipAsset, TheSkipOptionLeavesTheCompressedRotationsOut)
{
    AnimationClip* clip = NewClip();
    clip->SetCompressed(true);
    clip->GetRotationCurves().push_back(RotationCurve("Hips", 1.0f));
    const size_t full = WriteClip(*clip, kTransferNoFlags).size();
    const size_t skipped = WriteClip(*clip, AnimationClip::kTransferSkipCompressedCurves).size();
    // The compressed list holds at least its count and the curve's path.
    EXPECT_GE(full - skipped, 8u);

    TypeTree tree;
    TypeTreeGenerator generator(tree, AnimationClip::kTransferSkipCompressedCurves);
    generator.BeginNode("Base", "AnimationClip", clip, kMetaNoFlags);
    clip->TransferTypeTree(generator);
    generator.EndNode();
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); field; field = field.NextSibling())
        fields.push_back(field.GetFieldName());
    // Only the compressed list goes. The plain one keeps its place in the layout even though a
    // compressed clip leaves it empty.
    EXPECT_NE(std::find(fields.begin(), fields.end(), "m_RotationCurves"), fields.end());
    EXPECT_EQ(std::find(fields.begin(), fields.end(), "m_CompressedRotationCurves"), fields.end());
}

TEST_F(AnimationClipAsset, AGenericBindingTakesTwentyFourBytes)
{
    AnimationClip* clip = NewClip();
    // Measured with an empty binding list, whose count is already part of the size. The difference
    // below is therefore the binding alone.
    const size_t without = WriteClip(*clip, kTransferNoFlags).size();
    GenericBinding& binding = clip->GetBindingConstant().genericBindings.emplace_back();
    binding.path = 7;
    binding.classID = ClassIDs::Transform;
    binding.isPPtrCurve = 1;
    // Fixes the stored size of one binding. A field that is added, widened or no longer packed
    // changes this number and breaks data already stored.
    EXPECT_EQ(WriteClip(*clip, kTransferNoFlags).size() - without, 24u);

    AnimationClip* back = NewClip();
    ReadStream(WriteClip(*clip, kTransferNoFlags), *back);
    ASSERT_EQ(back->GetBindingConstant().genericBindings.size(), 1u);
    EXPECT_EQ(back->GetBindingConstant().genericBindings[0].path, 7u);
    EXPECT_EQ(back->GetBindingConstant().genericBindings[0].isPPtrCurve, 1u);
}

// Records the references it is shown and moves each by 1000.
class MoveReferences : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // An ID of 0 means no reference: it is neither recorded nor moved, so empty references in
        // the clip do not disturb the expected list.
        if (instanceID == 0)
            return 0;
        m_Seen.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<int32_t> m_Seen;
};

// Every kind of reference a clip can hold gets its own ID, so the recorded list shows both that
// each was visited and in what order.
TEST_F(AnimationClipAsset, RemappingVisitsEveryReferenceInOrder)
{
    AnimationClip* clip = NewClip();
    clip->GetFloatCurves().push_back(AnimatorCurve("Speed"));
    clip->GetFloatCurves()[0].script = PPtr<ScriptAsset>::FromInstanceID(11);
    PPtrCurve& swap = clip->GetPPtrCurves().emplace_back();
    swap.curve.push_back(PPtrKeyframe{0.0f, PPtr<Object>::FromInstanceID(21)});
    swap.script = PPtr<ScriptAsset>::FromInstanceID(22);
    clip->GetBindingConstant().genericBindings.emplace_back().script = PPtr<Object>::FromInstanceID(31);
    clip->GetBindingConstant().pptrCurveMapping.push_back(PPtr<Object>::FromInstanceID(41));
    clip->GetEvents().emplace_back().objectReferenceParameter = PPtr<Object>::FromInstanceID(51);

    MoveReferences functor;
    ReferenceRemapper remapper(kTransferNoFlags, true);
    remapper.SetGenerateIDFunctor(&functor);
    clip->TransferRemap(remapper);
    // Float curve scripts come first, then an object curve's keys before its script, then binding
    // scripts, the object mapping and the events.
    EXPECT_EQ(functor.m_Seen, (std::vector<int32_t>{11, 21, 22, 31, 41, 51}));
    // The new ID must also be written back into the clip: 51 + 1000.
    EXPECT_EQ(clip->GetEvents()[0].objectReferenceParameter.GetInstanceID(), 1051);
    EXPECT_EQ(clip->GetBindingConstant().pptrCurveMapping[0].GetInstanceID(), 1041);
}

TEST_F(AnimationClipAsset, OlderDataIsConvertedOnLoad)
{
    Motivo::InitializeHumanCurveNames();
    struct Case
    {
        const char* m_Name;
        int m_Version;
        bool m_HasAnimationType;
        int32_t m_AnimationType;
        const char* m_Curve;
        bool m_Legacy;
        const char* m_LoadedCurve;
    };
    // In version 5 the animation type decides: 2 gives a clip that is not legacy, while 1 or a
    // missing field gives a legacy one. Version 6 does not derive the flag, and as this layout
    // does not store it, the clip keeps its default of false. Only version 4 also renames the
    // motion curve to a root curve.
    const Case cases[] = {
        {"version 5, animation type 2", 5, true, 2, "MotionQ.w", false, "MotionQ.w"},
        {"version 5, animation type 1", 5, true, 1, "MotionQ.w", true, "MotionQ.w"},
        {"version 5 without animation type", 5, false, 0, "MotionQ.w", true, "MotionQ.w"},
        {"version 4 generic", 4, true, 2, "MotionQ.w", false, "RootQ.w"},
        {"version 6 keeps its flag", 6, false, 0, "MotionQ.w", false, "MotionQ.w"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A fresh layout for every row, as the curve list would otherwise grow from one row to the
        // next.
        OldClipLayout old;
        old.m_Version = c.m_Version;
        old.m_HasAnimationType = c.m_HasAnimationType;
        old.m_AnimationType = c.m_AnimationType;
        old.m_FloatCurves.push_back(AnimatorCurve(c.m_Curve));
        AnimationClip* clip = ReadOld(old);
        EXPECT_EQ(clip->IsLegacy(), c.m_Legacy);
        // Ends the test on failure because the next line indexes the list.
        ASSERT_EQ(clip->GetFloatCurves().size(), 1u);
        EXPECT_EQ(clip->GetFloatCurves()[0].attribute, c.m_LoadedCurve);
    }

    // A human clip of version 4 keeps its motion curves.
    OldClipLayout human;
    human.m_Version = 4;
    human.m_FloatCurves.push_back(AnimatorCurve("MotionQ.w"));
    // This muscle curve is what makes the clip human. Without it the clip would match the generic
    // version 4 row, and MotionQ.w would become RootQ.w.
    human.m_FloatCurves.push_back(AnimatorCurve(Motivo::GetHumanCurveName(Motivo::kMuscleCurveStart)));
    EXPECT_EQ(ReadOld(human)->GetFloatCurves()[0].attribute, "MotionQ.w");
}
// Runs the sample muscle clip through both readers, which differ in what they do about bindings,
// then damages one index to see the clip rejected on load.
TEST_F(AnimationClipAsset, AMuscleClipLoadsWithItsBindingsAndABadOneIsDropped)
{
    AnimationClip* clip = NewClip();
    clip->SetMuscleClip(MakeSampleMuscleClip(clip->GetClipAllocator()), 4096);
    clip->GetEvents().emplace_back().time = 0.25f;
    clip->GetEvents()[0].functionName = "OnStep";

    AnimationClip* streamed = NewClip();
    ReadStream(WriteClip(*clip, kTransferNoFlags), *streamed);
    ASSERT_NE(streamed->GetMuscleClip(), nullptr);
    // The length comes from the loaded muscle clip: the only event is at 0.25, so a range taken
    // from events could not give 0.75.
    EXPECT_FLOAT_EQ(streamed->GetLength(), 0.75f);
    // The stream reader reports what was stored, and this clip stored no bindings. Rebuilding them
    // belongs to the guided read below.
    EXPECT_TRUE(streamed->GetBindingConstant().genericBindings.empty());
    ASSERT_EQ(streamed->GetEvents().size(), 1u);
    EXPECT_EQ(streamed->GetEvents()[0].functionName, "OnStep");

    // The guided read rebuilds one animator binding per curve of the
    // sample's float value array.
    AnimationClip* guided = ReadGuided(*clip);
    ASSERT_NE(guided->GetMuscleClip(), nullptr);
    const uint32_t curves = Motivo::GetClipCurveCount(*guided->GetMuscleClip()->m_Clip);
    ASSERT_EQ(guided->GetBindingConstant().genericBindings.size(), curves);
    for (const GenericBinding& binding : guided->GetBindingConstant().genericBindings)
        EXPECT_EQ(binding.classID, ClassIDs::Animator);
    // Follows from the rebuilt bindings, as the clip has no float curves of its own that could
    // mark it as human.
    EXPECT_TRUE(guided->IsHumanMotion());
    ASSERT_EQ(guided->GetEvents().size(), 1u);

    // A humanoid index naming a curve the clip lacks would send a player
    // past its buffers: the muscle clip goes, with an error.
    AnimationClip* bad = NewClip();
    Motivo::ClipMuscleConstant* constant = MakeSampleMuscleClip(bad->GetClipAllocator());
    // Far beyond the sample's curve count. The damage is done before the clip is stored, so the
    // check on load is what has to find it.
    constant->m_IndexArray[Motivo::kMuscleCurveStart] = 1000;
    bad->SetMuscleClip(constant, 4096);
    bad->GetEvents().emplace_back().time = 0.5f;
    AnimationClip* loaded = NewClip();
    // Starts after the clips are made and covers only the read, so the single expected entry
    // belongs to the rejected muscle clip.
    LogCapture log;
    ReadStream(WriteClip(*bad, kTransferNoFlags), *loaded);
    EXPECT_EQ(loaded->GetMuscleClip(), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    // The fields after it are still read.
    EXPECT_EQ(loaded->GetEvents().size(), 1u);
}
// Each key field and bounds vector of a tree as "Parent.field:type", with
// " vector" when it carries the vector-type meta flag; once each.
void CollectVectorFlags(TypeTreeIterator node, std::set<std::string>& out)
{
    // Depth first through the whole tree. The set removes repeats, so the many curves sharing a
    // key type leave one entry per distinct field, type and flag.
    for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
    {
        const std::string parent = node.GetTypeName();
        // Curves of floats, vectors and quaternions all name their key type "Keyframe", so the
        // field's own type is added to tell them apart.
        if (parent == "Keyframe" || parent == "AABB")
            out.insert(parent + "." + child.GetFieldName() + ":" + child.GetTypeName() +
                       ((child.GetNode().m_MetaFlags & 0x200000u) != 0 ? " vector" : ""));
        CollectVectorFlags(child, out);
    }
}

// Regression: vector and quaternion keys and the bounds' vectors lacked the
// vector-type meta flag, and the guided read appended bindings rebuilt from
// the muscle clip after the stored ones (two came back as more, and the
// extra animator bindings made a generic clip a human motion).
TEST_F(AnimationClipAsset, AClipReadsBackWithItsStoredBindingsAndItsTreeFlagsTheVectors)
{
    AnimationClip* clip = NewClip();
    // Position, rotation and float curves are all filled, and one of each reads back through the
    // same clip that carries a muscle clip and stored bindings.
    Vector3Curve& position = clip->GetPositionCurves().emplace_back();
    position.path = "Hips";
    position.curve.AddKey(KeyframeVec3(0.0f, Vector3f(0.0f, 1.0f, 0.0f)));
    clip->GetRotationCurves().push_back(RotationCurve("Hips", 1.0f));
    FloatCurve& light = clip->GetFloatCurves().emplace_back();
    light.classID = ClassIDs::Light;
    light.attribute = "m_Intensity";
    light.curve.AddKey(Keyframe(0.0f, 1.0f));
    clip->SetBounds(AABB(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.5f, 0.5f)));
    clip->SetMuscleClip(MakeSampleMuscleClip(clip->GetClipAllocator()), 4096);
    // Neither binding belongs to the Animator. Any Animator binding found after reading must
    // therefore have been added by the reader.
    for (uint16_t classID : {uint16_t(ClassIDs::Transform), uint16_t(ClassIDs::Light)})
    {
        GenericBinding& binding = clip->GetBindingConstant().genericBindings.emplace_back();
        binding.path = 7;
        binding.attribute = classID == ClassIDs::Transform ? GenericBinding::kPosition : 11u;
        binding.classID = classID;
    }
    // Settled before storing, so that a human motion found after reading can only come from the
    // read itself.
    ASSERT_FALSE(clip->IsHumanMotion());

    // The class's own tree flags every vector and quaternion of a key and
    // both vectors of the bounds; float keys stay plain.
    TypeTree tree;
    TypeTreeGenerator generator(tree, kTransferNoFlags);
    generator.BeginNode("Base", "AnimationClip", clip, kMetaNoFlags);
    clip->TransferTypeTree(generator);
    generator.EndNode();
    std::set<std::string> flags;
    CollectVectorFlags(tree.Root(), flags);
    // A field with the same name, type and flag appears once: "Keyframe.time:float" stands for the
    // time of all three key types. A vector that lost its flag would show up here without the
    // suffix.
    const std::set<std::string> expected = {
        "AABB.m_Center:Vector3f vector",      "AABB.m_Extent:Vector3f vector",
        "Keyframe.inSlope:Quaternionf vector", "Keyframe.inSlope:Vector3f vector",
        "Keyframe.inSlope:float",              "Keyframe.outSlope:Quaternionf vector",
        "Keyframe.outSlope:Vector3f vector",   "Keyframe.outSlope:float",
        "Keyframe.time:float",                 "Keyframe.value:Quaternionf vector",
        "Keyframe.value:Vector3f vector",      "Keyframe.value:float",
    };
    EXPECT_EQ(flags, expected);

    // Both readers give back the two stored bindings, and nothing else.
    AnimationClip* streamed = NewClip();
    ReadStream(WriteClip(*clip, kTransferNoFlags), *streamed);
    // Uses the tree generated above, so the flags that were just checked are also the ones the
    // reader works with.
    AnimationClip* guided = ReadGuided(tree, WriteClip(*clip, kTransferNoFlags));
    for (AnimationClip* back : {streamed, guided})
    {
        SCOPED_TRACE(back == guided ? "guided" : "streamed");
        const dynamic_array<GenericBinding>& bindings = back->GetBindingConstant().genericBindings;
        // Stored bindings take precedence: the muscle clip's curves must not add to the two. It
        // also guards the indexing below.
        ASSERT_EQ(bindings.size(), 2u);
        EXPECT_EQ(bindings[0].classID, ClassIDs::Transform);
        EXPECT_EQ(bindings[0].attribute, GenericBinding::kPosition);
        EXPECT_EQ(bindings[1].classID, ClassIDs::Light);
        EXPECT_EQ(bindings[1].attribute, 11u);
        EXPECT_FALSE(back->IsHumanMotion());
        EXPECT_EQ(back->GetBounds(), clip->GetBounds());
        ASSERT_EQ(back->GetPositionCurves().size(), 1u);
        EXPECT_EQ(back->GetPositionCurves()[0].curve.GetKey(0).value, Vector3f(0.0f, 1.0f, 0.0f));
    }
}

// A clip written into a file loads as class 74 through the persistent
// manager, with its compressed rotations rebuilt, and its users are told.
TEST_F(AnimationClipAsset, AClipLoadsFromAFile)
{
    // The trailing X characters are a pattern that mkdtemp replaces in place, so the string holds
    // the real folder name only after the call.
    std::string folder = (std::filesystem::temp_directory_path() / "nuvra-clip-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    {
        // The inner block ends the manager's life before the folder is removed, so it cannot still
        // be using the file.
        PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
        AnimationClip* source = NewClip();
        source->SetName("Wave");
        source->SetCompressed(true);
        source->SetWrapMode(2);
        source->GetRotationCurves().push_back(RotationCurve("Arm", 1.5f));
        source->GetEvents().emplace_back().time = 0.5f;
        const std::string path = folder + "/wave";
        // Lets the manager find the file under the short name "wave", which is the name used for
        // the ID lookup below.
        manager.SetPathRemap("wave", path.c_str());
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        // The 1 is the object's ID inside the file; the lookup after writing must ask for the same
        // number.
        writer.AddObject(*source, 1);
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));

        const int32_t id = manager.PathAndPathIDToInstanceID("wave", 1);
        // Nothing has loaded the clip yet: resolving the ID reads it from the file. The cast gives
        // null if an object of another class comes back.
        auto* loaded = dynamic_pptr_cast<AnimationClip>(ResolveInstanceId(id));
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->GetName(), "Wave");
        EXPECT_TRUE(loaded->IsCompressed());
        EXPECT_EQ(loaded->GetWrapMode(), 2);
        ASSERT_EQ(loaded->GetRotationCurves().size(), 1u);
        EXPECT_EQ(loaded->GetRotationCurves()[0].path, "Arm");
        // The rebuilt rotation keys span 0 to 1.5, and the event at 0.5 lies within them.
        EXPECT_EQ(loaded->GetRange(), AnimationClip::Range(0.0f, 1.5f));
        EXPECT_EQ(loaded->GetMuscleClip(), nullptr);
        // The loaded clip came from the manager, not from NewClip, so the fixture does not know it
        // and it is destroyed here.
        DestroyObjectByInstanceID(id);
    }
    // This overload reports failure through the code instead of throwing, so a folder that cannot
    // be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
} // namespace
} // namespace Nuvra::Testing
