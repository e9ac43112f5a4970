// The AnimatorController asset: its stored form (a complete blob whatever
// the data lacks, the table of strings, clips and behaviours), the memory a
// read reserves, awakening (clip links, bindings built once, a corrupt blob
// replaced), what users hear on clip changes and on destruction, and the
// behaviour lookup of a state.

#include "Runtime/Animation/AnimatorController.h"

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Runtime/Animation/SavedMessageTable.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ControllerFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// An object that plays controllers, as an animator does. Stands in for the
// Animator row.
class ControllerUser : public EditorExtension
{
    // Carries the class ID of the Animator, so a handler registered for that ID is the one that
    // receives the controller's messages to this object.
    NUVRA_DECLARE_STAND_IN_CLASS(ControllerUser, ClassIDs::Animator, EditorExtension)
public:
    ControllerUser(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    UserList m_UserList{this};
    // Not owned. OnControllerModified follows it without a null check, so it has to be set before
    // the first message can arrive; NewUser sets it before it links the user.
    AnimatorController* m_Controller = nullptr;
    // Per message: whether the controller's blob could still be read.
    std::vector<bool> m_Messages;
};

// Adds no stored fields: the members above are bookkeeping of the tests.
template <class TransferFunction> void ControllerUser::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(ControllerUser)

namespace
{
using namespace Motivo;

// Logs one entry per message, so the length of m_Messages tells how often the user was notified
// and each value whether the blob was still there at that moment. The cast holds because the
// objects these tests add to a controller's users are ControllerUsers.
void OnControllerModified(Object& receiver, int32_t, const MessageData&)
{
    auto& user = static_cast<ControllerUser&>(receiver);
    user.m_Messages.push_back(user.m_Controller->GetControllerConstant() != nullptr);
}

// Copies into a std::vector, which the test macros can compare and print element by element.
std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Takes the object non-const because writing may change it: a controller gains the blob records it
// lacked while it is written.
dynamic_array<uint8_t> Write(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    WriteObjectToBytes(object, bytes, kTransferNoFlags);
    return bytes;
}

// True when the read ends at the end of the data, free of errors.
bool Read(const dynamic_array<uint8_t>& bytes, Object& object)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    object.TransferRead(reader);
    // Close returns the position the reader reached. Comparing it with the size also catches a
    // read that stops early without an error, as happens when a field is missing from the reading
    // side.
    const uint64_t end = reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError() && end == bytes.size();
}

// The stored form of a controller with a table of strings that may repeat
// a key, as no controller writes it.
struct StoredController
{
    static constexpr const char* kTypeName = "AnimatorController";

    EngineString m_Name;
    uint32_t m_ControllerSize = 0;
    ControllerConstant m_Controller;
    // A multimap, so that one key can be written twice; the map of a controller could not produce
    // such a stream.
    std::multimap<uint32_t, EngineString> m_TOS;
    dynamic_array<PPtr<AnimationClip>> m_AnimationClips{kMemDynamicArray};
    StateMachineBehaviourVectorDescription m_Description;
    dynamic_array<PPtr<ScriptBehaviour>> m_Behaviours{kMemDynamicArray};

    // The order of these calls is the format. Read takes the bytes as a plain binary stream
    // without a type tree, so a field moved or left out here would shift every later one on the
    // controller's side.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        transfer.Transfer(m_Controller, "m_Controller");
        transfer.Transfer(m_TOS, "m_TOS");
        transfer.Transfer(m_AnimationClips, "m_AnimationClips");
        transfer.Transfer(m_Description, "m_StateMachineBehaviourVectorDescription");
        transfer.Transfer(m_Behaviours, "m_StateMachineBehaviours");
        transfer.Align();
    }
};

dynamic_array<uint8_t> WriteStored(StoredController& stored)
{
    // Lives for this call alone: whatever is allocated from it must not be used afterwards, and
    // just the bytes leave the function.
    memory::ChainedAllocator allocator;
    return Motivo::Testing::WriteBlob(stored, allocator);
}

class AnimatorControllerAsset : public ::testing::Test
{
protected:
    // The partition moves controllers to the front and keeps the order otherwise: {clip,
    // controller, user} is destroyed as controller, clip, user. It asks each object for its class
    // ID, so every pointer in m_Made must still be alive here; a test that destroys an object
    // itself calls Forget for it.
    ~AnimatorControllerAsset() override
    {
        // Controllers first: they unlink from their clips and users.
        std::stable_partition(m_Made.begin(), m_Made.end(),
                              [](Object* object)
                              { return object->GetClassID() == ClassIDs::AnimatorController; });
        for (Object* object : m_Made)
            DestroySingleObject(object);
    }
    // The controller comes back without having been awakened, so it has no bindings until the test
    // calls AwakeAfterLoad. The fixture destroys it.
    AnimatorController* NewController()
    {
        auto* controller = static_cast<AnimatorController*>(
            ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(controller);
        return controller;
    }
    // The sample blob, a clip list and two names.
    AnimatorController* NewSampleController(std::initializer_list<int32_t> clips, uint32_t storedSize = 0)
    {
        AnimatorController* controller = NewController();
        // The sample is built in the controller's own blob allocator, so the records live in the
        // memory of the controller that refers to them. The stored size is passed on as given and
        // need not match the real size of the blob.
        controller->SetControllerConstant(MakeSampleController(controller->GetBlobAllocator()), storedSize);
        // The IDs are not checked here; a test may pass 0 or an ID without an object to get a clip
        // entry that resolves to nothing.
        for (int32_t clip : clips)
            controller->GetAnimationClipList().push_back(PPtr<AnimationClip>::FromInstanceID(clip));
        controller->GetTOS()[11] = EngineString("Grounded");
        controller->GetTOS()[0x1234] = EngineString("Base Layer.Idle");
        return controller;
    }
    AnimationClip* NewClip(std::vector<GenericBinding> bindings)
    {
        AnimatorClipRecipe recipe;
        // Eight curves leave room for the bindings used below; the largest set is a position
        // (three curves) plus one float.
        recipe.m_Dense = 8;
        recipe.m_Bindings = std::move(bindings);
        AnimationClip* clip = MakeAnimatorClip(recipe);
        m_Made.push_back(clip);
        return clip;
    }
    ControllerUser* NewUser(AnimatorController& controller)
    {
        // Produced by the class's own function and registered by hand, since asking for an object
        // by class ID would name the Animator, whose ID this class borrows.
        auto* user = static_cast<ControllerUser*>(
            RegisterRuntimeObject(ControllerUser::Produce(kMemBaseObject, kCreateObjectDefault)));
        user->m_Controller = &controller;
        controller.GetUsers().AddUser(user->m_UserList);
        m_Made.push_back(user);
        return user;
    }
    // The object must be in the list, because erasing the end iterator is undefined. Call it along
    // with a manual destroy, or the fixture's destructor would destroy the object a second time.
    void Forget(Object* object) { m_Made.erase(std::find(m_Made.begin(), m_Made.end(), object)); }

    // A table build takes only the handlers registered since the last one:
    // the controller's own are registered again with the stand-in's.
    static void SetUpTestSuite()
    {
        // Has to come before the registrations below, so that what is saved is the state without
        // this suite's handlers.
        s_SavedTable.emplace();
        AnimatorController::InitializeClass();
        RegisterMessageHandler(ClassIDs::Animator, kOnDidModifyAnimatorController, &OnControllerModified,
                               kMessageParameterNone);
        // Comes last: a handler registered after the build would not be in the table, and the
        // users would hear nothing.
        BuildMessageTable();
    }
    static void TearDownTestSuite() { s_SavedTable.reset(); }

    // Static and optional because it must span the whole suite: filled in SetUpTestSuite, emptied
    // in TearDownTestSuite, while the fixture itself is made anew for each test.
    static inline std::optional<SavedMessageTable> s_SavedTable;
    std::vector<Object*> m_Made;
};

TEST_F(AnimatorControllerAsset, TheClassesAreRegisteredAsTheirRowsSay)
{
    // The base class is abstract, so asking for an instance yields null and there is nothing to
    // add to m_Made.
    EXPECT_EQ(ProduceObject(ClassIDs::RuntimeAnimatorController, 0, kMemBaseObject, kCreateObjectDefault),
              nullptr);
    AnimatorController* controller = NewController();
    // Written as a number and not as the ClassIDs constant, so that a change to the constant fails
    // here.
    EXPECT_EQ(controller->GetClassID(), 91);
    EXPECT_TRUE(IsDerivedFrom(91, 93));
    EXPECT_FALSE(controller->QueryFlag());
}

TEST_F(AnimatorControllerAsset, AControllerWithoutLayersLoadsAwakensAndAnswersEmptyLists)
{
    // Neither controller is given a blob, so the stream comes from the state a new controller has
    // on its own.
    AnimatorController* written = NewController();
    AnimatorController* controller = NewController();
    ASSERT_TRUE(Read(Write(*written), *controller));

    // A read always leaves a blob; the bindings wait for the awakening.
    ASSERT_NE(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetControllerConstant()->m_LayerArray.size(), 0u);
    EXPECT_EQ(controller->GetAnimationSetBindings(), nullptr);
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    const AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(bindings->m_TransformBindingCount + bindings->m_FloatBindingCount, 0u);
    EXPECT_EQ(bindings->m_AnimationSet->m_LayerCount, 0u);
    EXPECT_TRUE(controller->GetAnimationClips().empty());
    EXPECT_TRUE(controller->GetStateMachineBehaviours().empty());
    EXPECT_TRUE(controller->GetAnimationClipsCopy().empty());

    // A second awakening builds nothing new.
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    // The same address shows that the second awakening kept the existing bindings.
    EXPECT_EQ(controller->GetAnimationSetBindings(), bindings);
}

TEST_F(AnimatorControllerAsset, ARepeatedNameKeepsTheFirstAndAnUnknownIDHasNone)
{
    StoredController stored;
    // A multimap keeps equal keys in the order of insertion, so the stream holds 3 Idle, 7 Run, 7
    // Walk. Run is read first and stays; three stored entries become two in the controller.
    stored.m_TOS = {{7, EngineString("Run")}, {7, EngineString("Walk")}, {3, EngineString("Idle")}};
    AnimatorController* controller = NewController();
    ASSERT_TRUE(Read(WriteStored(stored), *controller));

    EXPECT_EQ(controller->StringFromID(7), EngineString("Run"));
    EXPECT_EQ(controller->StringFromID(3), EngineString("Idle"));
    EXPECT_EQ(controller->StringFromID(8), EngineString());
    EXPECT_EQ(controller->GetTOS().size(), 2u);
}

TEST_F(AnimatorControllerAsset, TheStoredSizeReservesTheFirstBlock)
{
    struct Case
    {
        uint32_t m_StoredSize;
        uint64_t m_FirstBlock;
    };
    // A stored size of 0 falls back to a first block of 4096 bytes, while 6000 is taken as it is.
    for (const Case& c : {Case{0, 4096}, Case{6000, 6000}})
    {
        SCOPED_TRACE(c.m_StoredSize);
        AnimatorController* written = NewSampleController({}, c.m_StoredSize);
        AnimatorController* controller = NewController();
        ASSERT_TRUE(Read(Write(*written), *controller));
        EXPECT_EQ(controller->GetControllerSize(), c.m_StoredSize);
        // With a single block the tail is also the first block, which is why its capacity can be
        // compared with the reserved size below. It also shows that the sample fits without a
        // second block.
        EXPECT_EQ(controller->GetBlobAllocator().GetBlockCount(), 1u);
        EXPECT_EQ(controller->GetBlobAllocator().GetTailCapacity(), c.m_FirstBlock);
    }
}

TEST_F(AnimatorControllerAsset, ABlobRecordTheDataLacksIsWrittenWithItsDefaults)
{
    // The sample's blend tree leaves have no 1D, 2D or direct data.
    AnimatorController* written = NewSampleController({});
    // Walks to node 1 of the first blend tree of the first state, one of the leaves. Using the
    // same path for both controllers makes the checks before and after the read comparable.
    auto leafOf = [](const AnimatorController& controller)
    {
        return controller.GetControllerConstant()
            ->m_StateMachineArray[0]
            ->m_StateConstantArray[0]
            ->m_BlendTreeConstantArray[0]
            ->m_NodeArray[1]
            .Get();
    };
    // Must run before Write, which fills in the missing records; afterwards the pointer would no
    // longer be null.
    ASSERT_EQ(leafOf(*written)->m_Blend2dData.Get(), nullptr);
    const dynamic_array<uint8_t> bytes = Write(*written);

    AnimatorController* controller = NewController();
    ASSERT_TRUE(Read(bytes, *controller));
    ASSERT_NE(leafOf(*controller)->m_Blend2dData.Get(), nullptr);
    EXPECT_EQ(leafOf(*controller)->m_Blend2dData->m_ChildPositionArray.size(), 0u);
    EXPECT_EQ(controller->StringFromID(0x1234), EngineString("Base Layer.Idle"));
    // The written controller now holds the records it wrote: the stream
    // of the copy is the same.
    EXPECT_EQ(Bytes(Write(*controller)), Bytes(bytes));

    // Through the stored layout, as a file with its type tree is read.
    AnimatorController* guided = NewController();
    const TypeTree tree = GenerateTree(*written, "AnimatorController");
    StoredData stored;
    // The guided read gets the same bytes as the plain one, so both ways of loading have to arrive
    // at the same stream.
    stored.m_Tree = tree;
    stored.m_Bytes = bytes;
    ASSERT_TRUE(ReadGuided(stored, *guided, "AnimatorController"));
    EXPECT_EQ(Bytes(Write(*guided)), Bytes(bytes));
}

TEST_F(AnimatorControllerAsset, ReadingAgainAfterTheCleanUpGivesTheSameBlobAndNewBindings)
{
    AnimationClip* clip = NewClip({TransformBinding(0x51, GenericBinding::kPosition)});
    AnimatorController* written = NewSampleController({clip->GetInstanceID()});
    const dynamic_array<uint8_t> bytes = Write(*written);

    AnimatorController* controller = NewController();
    ASSERT_TRUE(Read(bytes, *controller));
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    ControllerUser* user = NewUser(*controller);
    ASSERT_NE(controller->GetAnimationSetBindings(), nullptr);

    // Called directly and without destroying the object, so the controller can be inspected and
    // read into again. The single true entry shows that the user was notified before the blob went
    // away.
    controller->CleanupBeforeDestroy();
    EXPECT_EQ(user->m_Messages, std::vector<bool>{true});
    EXPECT_EQ(user->m_UserList.GetEntryCount(), 0u);
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(controller->StringFromID(11), EngineString());
    // The link is gone on the clip's side too, so a later change of the clip cannot reach the
    // cleaned controller.
    EXPECT_EQ(clip->GetUserList().GetEntryCount(), 0u);

    ASSERT_TRUE(Read(bytes, *controller));
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    // Compared after the awakening, so this also shows that awakening changes nothing that is
    // stored.
    EXPECT_EQ(Bytes(Write(*controller)), Bytes(bytes));
    const AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    // The clip brings one position binding, and the sample blob has two layers. The counts are
    // checked and not the address, as new bindings may land where the old ones were.
    EXPECT_EQ(bindings->m_TransformBindingCount, 1u);
    EXPECT_EQ(bindings->m_AnimationSet->m_LayerCount, 2u);
}

TEST_F(AnimatorControllerAsset, OnlyClipsThatExistAreLinkedAndTheirChangesRebuildTheBindings)
{
    AnimationClip* walk = NewClip({TransformBinding(0x51, GenericBinding::kPosition)});
    AnimationClip* run = NewClip({FloatBinding(ClassIDs::Animator, 12)});
    AnimatorController* controller =
        NewSampleController({0, walk->GetInstanceID(), 987654, run->GetInstanceID()});
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    // Added after the awakening, so m_Messages counts just what the later clip changes cause.
    ControllerUser* user = NewUser(*controller);

    EXPECT_EQ(controller->GetClipDependencies().GetEntryCount(), 2u);
    EXPECT_EQ(walk->GetUserList().GetEntryCount(), 1u);
    EXPECT_EQ(run->GetUserList().GetEntryCount(), 1u);
    const AnimationSetBindings* before = controller->GetAnimationSetBindings();
    ASSERT_EQ(before->m_AnimationSet->m_ClipCount, 4u);
    EXPECT_EQ(before->m_FloatBindingCount, 1u);
    // The float curve drives parameter 12.
    EXPECT_EQ(before->m_AnimationSet->m_ParameterBindingIndices[1], 0);

    // A changed clip: the users hear of it and the bindings follow.
    walk->GetBindingConstant().genericBindings.push_back(FloatBinding(ClassIDs::Animator, 40));
    // Pushing a binding into the clip tells nobody; this call is what notifies the controller.
    walk->ClipWasModified(false);
    EXPECT_EQ(user->m_Messages, std::vector<bool>{true});
    const AnimationSetBindings* after = controller->GetAnimationSetBindings();
    ASSERT_NE(after, nullptr);
    // From here on the old pointer serves as an address to compare and is not followed, since the
    // bindings behind it have been replaced.
    EXPECT_NE(after, before);
    // One from run (12) and the new one on walk (40).
    EXPECT_EQ(after->m_FloatBindingCount, 2u);

    // A deleted clip: its slot stays, empty.
    Forget(run);
    DestroySingleObject(run);
    EXPECT_EQ(user->m_Messages, (std::vector<bool>{true, true}));
    const AnimationSetBindings* without = controller->GetAnimationSetBindings();
    EXPECT_EQ(without->m_AnimationSet->m_ClipCount, 4u);
    // Slot 3 was run's. Clips keep their index when one disappears, so indices in the blob still
    // point to the right slots.
    EXPECT_EQ(without->m_AnimationSet->m_Clips[3].m_Clip, nullptr);
    // Attribute 12 left with run; 40 on walk remains.
    EXPECT_EQ(without->m_FloatBindingCount, 1u);
    EXPECT_EQ(controller->GetClipDependencies().GetEntryCount(), 1u);
}

TEST_F(AnimatorControllerAsset, DestroyingAControllerTellsEveryUserWhileItsDataExists)
{
    AnimatorController* controller = NewSampleController({});
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    // Two users, so that the test also shows that unlinking one does not keep the next from being
    // notified.
    ControllerUser* first = NewUser(*controller);
    ControllerUser* second = NewUser(*controller);

    Forget(controller);
    DestroySingleObject(controller);
    // The controller is gone by now and each user's m_Controller dangles, so the checks look just
    // at what the users recorded and at their own lists.
    for (ControllerUser* user : {first, second})
    {
        EXPECT_EQ(user->m_Messages, std::vector<bool>{true});
        EXPECT_EQ(user->m_UserList.GetEntryCount(), 0u);
    }
}

TEST_F(AnimatorControllerAsset, ACorruptBlobIsReplacedByAnEmptyOneAtTheAwakening)
{
    AnimatorController* controller = NewSampleController({});
    // The getter is const, hence the cast. Layer 0 now names state machine 5, which the sample
    // does not have.
    const_cast<ControllerConstant*>(controller->GetControllerConstant())
        ->m_LayerArray[0]
        ->m_StateMachineIndex = 5;
    // Must exist before the awakening to catch its message; exactly one entry is expected for the
    // corrupt blob.
    LogCapture log;
    controller->AwakeAfterLoad(kAwakeLoadedFromFile);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(controller->GetControllerConstant()->m_LayerArray.size(), 0u);
    // Bindings are still built, from the empty replacement, so callers find a non-null pointer
    // with zero layers.
    ASSERT_NE(controller->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(controller->GetAnimationSetBindings()->m_AnimationSet->m_LayerCount, 0u);
}

TEST_F(AnimatorControllerAsset, AStateFindsItsBehavioursThroughItsRange)
{
    StoredController stored;
    // A key is a state ID and a layer, a range a start and a count in the index list. Two keys
    // share state 5 to show that the layer takes part in the lookup.
    stored.m_Description.m_StateMachineBehaviourRanges.insert({StateKey{5, 0}, StateRange{0, 2}});
    stored.m_Description.m_StateMachineBehaviourRanges.insert({StateKey{5, 1}, StateRange{4, 3}});
    stored.m_Description.m_StateMachineBehaviourRanges.insert({StateKey{9, -1}, StateRange{2, 2}});
    // The ranges select from this list, and its values select from m_Behaviours. {0, 2} takes 1
    // and 0, giving 502 and 501 in that order. {2, 2} takes 2 and 7: 2 gives 503, and 7 is skipped
    // as there are three behaviours. {4, 3} starts at the end of the four entries and gives
    // nothing.
    for (uint32_t index : {1u, 0u, 2u, 7u})
        stored.m_Description.m_StateMachineBehaviourIndices.push_back(index);
    // No objects stand behind these IDs; the test compares instance IDs and does not resolve the
    // references.
    for (int32_t id : {501, 502, 503})
        stored.m_Behaviours.push_back(PPtr<ScriptBehaviour>::FromInstanceID(id));
    AnimatorController* controller = NewController();
    ASSERT_TRUE(Read(WriteStored(stored), *controller));
    ASSERT_EQ(controller->GetStateMachineBehaviourVectorDescription().m_StateMachineBehaviourRanges.size(),
              3u);

    struct Case
    {
        StateKey m_Key;
        std::vector<int32_t> m_Behaviours;
    };
    // The last two keys have no range at all: state 5 is known on other layers and state 6 is not
    // known, and both give an empty list.
    const Case cases[] = {
        {{5, 0}, {502, 501}},
        // The index 7 names no behaviour.
        {{9, -1}, {503}},
        // The range runs past the index list.
        {{5, 1}, {}},
        {{5, 2}, {}},
        {{6, 0}, {}},
    };
    for (const Case& c : cases)
    {
        // Gives a distinct number per case: 50, 89, 51, 52 and 60.
        SCOPED_TRACE(c.m_Key.m_StateID * 10 + c.m_Key.m_LayerIndex);
        // Made anew for each case, so that results of one key cannot carry over into the next.
        dynamic_array<PPtr<ScriptBehaviour>> found(kMemTempAlloc);
        CollectStateMachineBehaviours(controller->GetStateMachineBehaviourVectorDescription(),
                                      controller->GetStateMachineBehaviours(), c.m_Key, found);
        std::vector<int32_t> ids;
        for (const PPtr<ScriptBehaviour>& behaviour : found)
            ids.push_back(behaviour.GetInstanceID());
        EXPECT_EQ(ids, c.m_Behaviours);
    }
}
} // namespace
} // namespace Nuvra::Testing
