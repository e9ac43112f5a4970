// An animator controller in content: its blob, names and clip list given
// field by field, or its states and transitions as a document, are stored
// with the blob's size, and the loaded controller binds its clips. An avatar's blob is stored the same way, and an animator
// in a scene keeps both.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Motivo/BlendTreeConstant.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;
using json = nlohmann::json;

// Each test writes a controller, and the clips or avatar it needs, as JSON content, builds a Data
// folder and, where the build succeeds, loads the stored objects to compare them with the source.
// The first two tests spell out the blob's fields directly. The last two describe states and
// transitions instead, sharing one document and one set of three clips: one checks the blob laid
// out from it, the other changes the document one fault at a time and checks the error. Most ids
// in that blob are hashes of names, so the checks hash the same names.
TEST(AnimatorControllerBuild, AControllerOfTwoLayersOverOneClipIsStoredAndBindsTheClip)
{
    ContentFolder content;
    TemporaryFolder output;
    // The value runs from 1 to 3 over one second. The clip is not marked legacy, so the build
    // prepares it for the animator.
    const json keys = json::array({{{"time", 0.0f}, {"value", 1.0f}, {"inSlope", 0}, {"outSlope", 0}},
                                   {{"time", 1.0f}, {"value", 3.0f}, {"inSlope", 0}, {"outSlope", 0}}});
    const json clip = {
        {"id", "run"},
        {"class", "AnimationClip"},
        {"name", "Run"},
        {"fields",
         {{"m_FloatCurves",
           json::array(
               {{{"path", ""}, {"attribute", "Speed"}, {"classID", 95}, {"curve", {{"m_Curve", keys}}}}})}}}};
    // The "data" key wraps an element that the blob reaches through a pointer, as it does layers
    // and state machines here. Plain elements, such as skeleton nodes, are written without it.
    const json layer = {{"data", {{"m_DefaultWeight", 1.0f}}}};
    // There are two layers but only one state machine, and neither layer names an index, so both
    // keep the default. The id 7 in the name table is an arbitrary number rather than a hash,
    // which shows that the table is stored as given.
    const json controller = {
        {"id", "locomotion"},
        {"class", "AnimatorController"},
        {"name", "Locomotion"},
        {"fields",
         {{"m_Controller",
           {{"m_LayerArray", json::array({layer, layer})},
            {"m_StateMachineArray", json::array({{{"data", {{"m_MotionSetCount", 1}}}}})}}},
          {"m_TOS", json::array({{{"first", 7}, {"second", "Base Layer"}}})},
          {"m_AnimationClips", json::array({{{"ref", "run"}}})}}}};
    content.Write("project.json", R"({"managers": [], "scenes": ["scenes/Main.json"]})");
    content.Write("scenes/Main.json", json({{"objects", json::array({clip, controller})}}).dump());
    BuildOptions options;
    options.m_ContentRoot = content.Root();
    options.m_Destination = output.Path("Data");
    const BuildResult result = BuildDataFolder(options);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

    LoadedDataFolder loaded(output.Path("Data"));
    // The scene file lists the controller, but as an asset it is stored in the shared assets file,
    // not in the level.
    auto* stored = dynamic_cast<AnimatorController*>(
        loaded.Load("sharedassets0.assets", FindBuilt(result, "locomotion").m_PathID));
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetControllerConstant(), nullptr);
    EXPECT_EQ(stored->GetControllerConstant()->m_LayerArray.size(), 2u);
    EXPECT_EQ(stored->StringFromID(7), EngineString("Base Layer"));
    // The stored size is the blob's: a read fills one block of that size
    // to the byte.
    EXPECT_GT(stored->GetControllerSize(), 0u);
    // The controller is written out again and read into a new object, whose allocator then holds
    // nothing but what this one read put there.
    dynamic_array<uint8_t> bytes(kMemSerialization);
    WriteObjectToBytes(*stored, bytes, kTransferNoFlags);
    auto* copy = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromBytes(*copy, bytes, kTransferNoFlags);
    EXPECT_EQ(copy->GetBlobAllocator().GetBlockCount(), 1u);
    // If the stored size were too small, the read would need a second block; if too large, the
    // capacity would exceed what the blob fills. The check after this one covers the second case.
    EXPECT_EQ(copy->GetBlobAllocator().GetTailCapacity(), stored->GetControllerSize());
    Motivo::memory::ChainedAllocator& blocks = copy->GetBlobAllocator();
    // Nothing is left in the block: one more byte opens a second one.
    blocks.Allocate(1, 1);
    EXPECT_EQ(blocks.GetBlockCount(), 2u);
    // The reference to the allocator points into the copy, so it must not be used after this line.
    DestroySingleObject(copy);
    ASSERT_EQ(stored->GetAnimationClips().size(), 1u);
    const AnimationSetBindings* bindings = stored->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    // The clip animates a single float, so one binding is expected however many layers the
    // controller has.
    ASSERT_EQ(bindings->m_FloatBindingCount, 1u);
    EXPECT_EQ(bindings->m_FloatBindings[0].attribute, Crc32("Speed", std::strlen("Speed")));
    // A set entry without a clip would mean that the reference in the clip list was resolved but
    // brought no playable data with it.
    EXPECT_NE(bindings->m_AnimationSet->m_Clips[0].m_Clip, nullptr);
}
TEST(AnimatorControllerBuild, AnAnimatorInASceneKeepsItsAvatarAndControllerAndTheAvatarItsSize)
{
    ContentFolder content;
    TemporaryFolder output;
    // Translation and scale are written with four components like the rotation; the rotation's w
    // of 1 makes it the identity.
    const json identity = {{"t", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 0}}},
                           {"q", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
                           {"s", {{"x", 1}, {"y", 1}, {"z", 1}, {"w", 1}}}};
    // Assigning JSON copies it, so raising the hips leaves the identity used for the root
    // unchanged.
    json hips = identity;
    hips["t"]["y"] = 0.9f;
    const json pose = {{"data", {{"m_X", json::array({identity, hips})}}}};
    // The node list, the id list and the pose run in parallel: entry 1 is the hips everywhere,
    // with parent 0, id 1234 and a height of 0.9. A node added to one list has to be added to all
    // of them, with parents before children. The name table maps the same id to "Hips".
    const json avatar = {
        {"id", "rig"},
        {"class", "Avatar"},
        {"name", "Rig"},
        {"fields",
         {{"m_Avatar",
           {{"m_AvatarSkeleton",
             {{"data",
               {{"m_Node", json::array({{{"m_ParentId", -1}, {"m_AxesId", -1}}, {{"m_ParentId", 0}, {"m_AxesId", -1}}})},
                {"m_ID", json::array({0, 1234})}}}}},
            {"m_AvatarSkeletonPose", pose},
            {"m_DefaultPose", pose},
            {"m_RootMotionBoneIndex", -1}}},
          {"m_TOS", json::array({{{"first", 1234}, {"second", "Hips"}}})}}}};
    // This is about the smallest controller that can be referenced: one layer, and one state
    // machine with a single motion set.
    const json controller = {
        {"id", "moves"},
        {"class", "AnimatorController"},
        {"name", "Moves"},
        {"fields",
         {{"m_Controller",
           {{"m_LayerArray", json::array({{{"data", {{"m_DefaultWeight", 1.0f}}}}})},
            {"m_StateMachineArray", json::array({{{"data", {{"m_MotionSetCount", 1}}}}})}}}}}};
    // Components are nested in their object but have ids of their own, which is how the test finds
    // the animator later. The animator refers to the avatar and the controller by the ids given
    // above.
    const json character = {
        {"id", "character"},
        {"class", "GameObject"},
        {"name", "Character"},
        {"fields", {{"m_IsActive", true}}},
        {"components",
         json::array({{{"id", "characterTransform"}, {"class", "Transform"}},
                      {{"id", "characterAnimator"},
                       {"class", "Animator"},
                       {"fields",
                        {{"m_Avatar", {{"ref", "rig"}}},
                         {"m_Controller", {{"ref", "moves"}}},
                         {"m_CullingMode", 1},
                         {"m_ApplyRootMotion", true}}}}})}};
    content.Write("project.json", R"({"managers": [], "scenes": ["scenes/Main.json"]})");
    content.Write("scenes/Main.json", json({{"objects", json::array({avatar, controller, character})}}).dump());
    BuildOptions options;
    options.m_ContentRoot = content.Root();
    options.m_Destination = output.Path("Data");
    const BuildResult result = BuildDataFolder(options);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

    LoadedDataFolder loaded(output.Path("Data"));
    // The animator is a component of a scene object, so it is stored in the level file, while the
    // two assets it refers to are not.
    auto* animator = dynamic_cast<Animator*>(loaded.Load("level0", FindBuilt(result, "characterAnimator").m_PathID));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetCullingMode(), 1);
    EXPECT_TRUE(animator->GetApplyRootMotion());
    // Only the presence of the controller is checked, since its contents are covered by the test
    // before; this one goes on to look inside the avatar.
    EXPECT_NE(animator->GetController(), nullptr);
    Avatar* rig = animator->GetAvatar();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->GetAvatarConstant(), nullptr);
    const Motivo::Skeleton& skeleton = *rig->GetAvatarConstant()->m_AvatarSkeleton;
    ASSERT_EQ(skeleton.m_NodeCount, 2u);
    EXPECT_EQ(skeleton.m_Node[1].m_ParentId, 0);
    EXPECT_EQ(skeleton.m_ID[1], 1234u);
    // Entry 1 is the hips, the only one whose pose differs from the identity, so swapped or shared
    // entries would be noticed.
    EXPECT_FLOAT_EQ(rig->GetAvatarConstant()->m_DefaultPose->m_X[1].t.y, 0.9f);
    EXPECT_EQ(rig->GetTOS().at(1234), EngineString("Hips"));
    // The stored size is the blob's: the read took exactly one block.
    EXPECT_GT(rig->GetAvatarSize(), 0u);
    EXPECT_EQ(rig->GetBlobAllocator().GetBlockCount(), 1u);
    // One block whose capacity equals the stored size means that the size was right to the byte
    // when the blob was read.
    EXPECT_EQ(rig->GetBlobAllocator().GetTailCapacity(), rig->GetAvatarSize());
}

json ClipOf(const char* id, float value)
{
    // Both keys hold the same value, so the clip is flat and lasts one second. Every clip made
    // here animates the same "Bob" attribute, which is why three of them later share one float
    // binding.
    const json keys = json::array({{{"time", 0.0f}, {"value", value}, {"inSlope", 0}, {"outSlope", 0}},
                                   {{"time", 1.0f}, {"value", value}, {"inSlope", 0}, {"outSlope", 0}}});
    return {{"id", id},
            {"class", "AnimationClip"},
            {"name", id},
            {"fields",
             {{"m_FloatCurves",
               json::array({{{"path", ""}, {"attribute", "Bob"}, {"classID", 95}, {"curve", {{"m_Curve", keys}}}}})}}}};
}

// Idle, a move blended on Speed, a bool-held guard and a trigger-fired
// attack from any state over three clips.
json MovesDocument()
{
    // Positions in this document matter to both tests below. States are numbered in order (Idle 0,
    // Move 1, Attack 2), motions index the clip list, and the faulty cases address elements by
    // position, such as /layers/0/transitions/3 for the transition out of Attack. Values left out
    // on purpose, such as the base layer's weight, the loop flag of Attack and the default of the
    // trigger, check what the build fills in.
    return json::parse(R"({
      "parameters": [{"name": "Speed", "type": "float", "default": 0.25},
                     {"name": "Guard", "type": "bool", "default": true},
                     {"name": "Combo", "type": "int", "default": 2},
                     {"name": "Attack", "type": "trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "Move",
        "states": [{"name": "Idle", "motion": 0, "tag": "Calm"},
                   {"name": "Move", "speed": 1.5, "loop": true,
                    "blend": {"parameter": "Speed", "motions": [{"motion": 0, "threshold": 0}, {"motion": 1, "threshold": 1}]}},
                   {"name": "Attack", "motion": 2}],
        "transitions": [
          {"from": "Idle", "to": "Move", "duration": 0.2, "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
          {"from": "Move", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1},
                                                        {"parameter": "Guard", "mode": "ifNot"}]},
          {"from": "any", "to": "Attack", "duration": 0.1, "fixedDuration": true, "interruption": "destination",
           "conditions": [{"parameter": "Attack", "mode": "if"}]},
          {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 0.75}]},
        {"name": "Upper", "weight": 0.5, "blending": "additive", "states": [{"name": "Idle", "motion": 1}]}]})");
}

json ControllerObject(const json& document)
{
    // The state document sits beside "fields", not within it, and the clip list stays an ordinary
    // field. Its order gives motion 0 to idle, 1 to run and 2 to attack.
    return {{"id", "moves"},
            {"class", "AnimatorController"},
            {"name", "Moves"},
            {"controller", document},
            {"fields", {{"m_AnimationClips", json::array({{{"ref", "idle"}}, {{"ref", "run"}}, {{"ref", "attack"}}})}}}};
}

BuildResult BuildMoves(const ContentFolder& content, const TemporaryFolder& output, const json& document)
{
    // The three clips have to be in the scene along with the controller, because its clip list
    // refers to them by id. The caller owns both folders, so the output is still there to be
    // loaded after this returns.
    WriteOneSceneProject(content, {{"objects", json::array({ClipOf("idle", 0.0f), ClipOf("run", 1.0f),
                                                              ClipOf("attack", 2.0f), ControllerObject(document)})}});
    return BuildDataFolder(PlainBuildOptions(content, output));
}

uint32_t Hash(const char* name)
{
    // The cast gives the hash the unsigned type in which the blob stores its ids; the bits stay
    // the same.
    return static_cast<uint32_t>(Animator::StringToHash(name));
}

TEST(AnimatorControllerBuild, AControllerDocumentOfStatesAndTransitionsIsLaidOutAsTheControllerBlob)
{
    ContentFolder content;
    TemporaryFolder output;
    const BuildResult result = BuildMoves(content, output, MovesDocument());
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
    LoadedDataFolder loaded(output.Path("Data"));
    auto* stored =
        dynamic_cast<AnimatorController*>(loaded.Load("sharedassets0.assets", FindBuilt(result, "moves").m_PathID));
    ASSERT_NE(stored, nullptr);
    const Motivo::ControllerConstant* constant = stored->GetControllerConstant();
    ASSERT_NE(constant, nullptr);
    EXPECT_GT(stored->GetControllerSize(), 0u);

    // Parameters answer by the hash of their names, with their defaults.
    const Motivo::ValueArrayConstant& values = *constant->m_Values;
    ASSERT_EQ(values.m_ValueArray.m_Count, 4u);
    // The table follows the order of the document, since parameters are compared by position as
    // well as by hash.
    const struct
    {
        const char* m_Name;
        uint32_t m_Type;
    } parameters[] = {{"Speed", Motivo::kFloatValueType},
                      {"Guard", Motivo::kBoolValueType},
                      {"Combo", Motivo::kIntValueType},
                      {"Attack", Motivo::kTriggerValueType}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(values.m_ValueArray[i].m_ID, Hash(parameters[i].m_Name));
        EXPECT_EQ(values.m_ValueArray[i].m_Type, parameters[i].m_Type);
        EXPECT_EQ(stored->StringFromID(Hash(parameters[i].m_Name)), EngineString(parameters[i].m_Name));
    }
    const Motivo::ValueArray& defaults = *constant->m_DefaultValues;
    // A parameter's m_Index counts within the array of its own value type, not within the
    // parameter list, so a default must be fetched through it. Combo, third in the list, is looked
    // up among the integers.
    EXPECT_FLOAT_EQ(defaults.m_FloatValues[values.m_ValueArray[0].m_Index], 0.25f);
    EXPECT_TRUE(defaults.m_BoolValues[values.m_ValueArray[1].m_Index]);
    EXPECT_EQ(defaults.m_IntValues[values.m_ValueArray[2].m_Index], 2);
    // A trigger keeps its value among the bools and, having no default in the document, starts as
    // false.
    EXPECT_FALSE(defaults.m_BoolValues[values.m_ValueArray[3].m_Index]);

    ASSERT_EQ(constant->m_LayerArray.m_Count, 2u);
    // Each layer gets a state machine of its own here, which is why the upper layer's index is 1
    // further down.
    ASSERT_EQ(constant->m_StateMachineArray.m_Count, 2u);
    const Motivo::LayerConstant& base = *constant->m_LayerArray[0];
    const Motivo::LayerConstant& upper = *constant->m_LayerArray[1];
    EXPECT_EQ(base.m_Binding, Hash("Base Layer"));
    // The document gives no weight for the base layer, so 1 is the default.
    EXPECT_FLOAT_EQ(base.m_DefaultWeight, 1.0f);
    EXPECT_EQ(upper.m_StateMachineIndex, 1u);
    EXPECT_FLOAT_EQ(upper.m_DefaultWeight, 0.5f);
    EXPECT_EQ(upper.m_LayerBlendingMode, Motivo::kLayerBlendingAdditive);

    const Motivo::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    // The document names Move as the default state although Idle comes first, so 1 shows that the
    // name was looked up.
    EXPECT_EQ(machine.m_DefaultState, 1u);
    ASSERT_EQ(machine.m_StateConstantArray.m_Count, 3u);
    const Motivo::StateConstant& idle = *machine.m_StateConstantArray[0];
    const Motivo::StateConstant& move = *machine.m_StateConstantArray[1];
    const Motivo::StateConstant& attack = *machine.m_StateConstantArray[2];
    EXPECT_EQ(idle.m_NameID, Hash("Idle"));
    // A state carries a hash of its short name and another of the layer's name, a dot and the
    // state's name. Idle exists in both layers, so only the second tells the two apart.
    EXPECT_EQ(idle.m_FullPathID, Hash("Base Layer.Idle"));
    EXPECT_EQ(idle.m_TagID, Hash("Calm"));
    EXPECT_EQ(stored->StringFromID(Hash("Base Layer.Idle")), EngineString("Base Layer.Idle"));
    // The upper layer's state of the same name has its own full path.
    EXPECT_EQ(constant->m_StateMachineArray[1]->m_StateConstantArray[0]->m_FullPathID, Hash("Upper.Idle"));
    EXPECT_FLOAT_EQ(move.m_Speed, 1.5f);
    EXPECT_TRUE(move.m_Loop);
    // Attack says nothing about looping, which must come out as false.
    EXPECT_FALSE(attack.m_Loop);

    // Move's one motion set is a 1D blend of clips 0 and 1 on Speed.
    ASSERT_EQ(move.m_BlendTreeConstantIndexArray.m_Count, 1u);
    // The index array leads from a motion set to its tree in the tree array; with one set and one
    // tree, entry 0 holds 0.
    EXPECT_EQ(move.m_BlendTreeConstantIndexArray[0], 0);
    const Motivo::BlendTreeConstant& tree = *move.m_BlendTreeConstantArray[0];
    // Three nodes are the blend itself and one leaf for each of its two motions.
    ASSERT_EQ(tree.m_NodeArray.m_Count, 3u);
    const Motivo::BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    EXPECT_EQ(root.m_BlendType, Motivo::kBlendTree1D);
    EXPECT_EQ(root.m_BlendEventID, Hash("Speed"));
    ASSERT_EQ(root.m_ChildIndices.m_Count, 2u);
    EXPECT_FLOAT_EQ(root.m_Blend1dData->m_ChildThresholdArray[1], 1.0f);
    // Children are given as node indices, so the clip is found in two steps: child 1 of the root
    // gives a node, and that node gives clip 1.
    EXPECT_EQ(tree.m_NodeArray[root.m_ChildIndices[1]]->m_ClipID, 1u);
    // A state with a single motion still gets a tree, whose first node plays the clip directly.
    EXPECT_EQ(attack.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID, 2u);

    // Transitions keep their state's order, conditions theirs.
    ASSERT_EQ(move.m_TransitionConstantArray.m_Count, 1u);
    const Motivo::TransitionConstant& settle = *move.m_TransitionConstantArray[0];
    EXPECT_EQ(settle.m_DestinationState, 0u);
    ASSERT_EQ(settle.m_ConditionConstantArray.m_Count, 2u);
    // The document's "less" is stored as mode 4 and its "ifNot", two lines below, as mode 2.
    EXPECT_EQ(settle.m_ConditionConstantArray[0]->m_ConditionMode, 4u);
    EXPECT_FLOAT_EQ(settle.m_ConditionConstantArray[0]->m_EventThreshold, 0.1f);
    EXPECT_EQ(settle.m_ConditionConstantArray[1]->m_ConditionMode, 2u);
    EXPECT_EQ(settle.m_ConditionConstantArray[1]->m_EventID, Hash("Guard"));
    // The duration is read from the transition out of Idle, because the one out of Move gives
    // none.
    EXPECT_FLOAT_EQ(idle.m_TransitionConstantArray[0]->m_TransitionDuration, 0.2f);
    ASSERT_EQ(machine.m_AnyStateTransitionConstantArray.m_Count, 1u);
    const Motivo::TransitionConstant& strike = *machine.m_AnyStateTransitionConstantArray[0];
    EXPECT_EQ(strike.m_DestinationState, 2u);
    EXPECT_TRUE(strike.m_HasFixedDuration);
    EXPECT_EQ(strike.m_InterruptionSource, Motivo::kInterruptionDestination);
    EXPECT_EQ(strike.m_ConditionConstantArray[0]->m_EventID, Hash("Attack"));
    const Motivo::TransitionConstant& recover = *attack.m_TransitionConstantArray[0];
    EXPECT_TRUE(recover.m_HasExitTime);
    EXPECT_FLOAT_EQ(recover.m_ExitTime, 0.75f);
    // A transition may have no conditions when it has an exit time; the test of faulty documents
    // shows what happens with neither.
    EXPECT_EQ(recover.m_ConditionConstantArray.m_Count, 0u);

    // The clips of the motions are bound through the fields' clip list.
    ASSERT_EQ(stored->GetAnimationClips().size(), 3u);
    ASSERT_NE(stored->GetAnimationSetBindings(), nullptr);
    // All three clips animate the same attribute, so they share a single binding.
    EXPECT_EQ(stored->GetAnimationSetBindings()->m_FloatBindingCount, 1u);
}

TEST(AnimatorControllerBuild, AFaultyControllerDocumentFailsTheBuildAtItsField)
{
    // The lambda works on a new copy each time, so cases do not affect each other. Assigning
    // through a JSON pointer replaces a value that exists and adds a key that does not, which is
    // how the unknown "speed" and the second motion source, "blend", get in.
    const auto edited = [](const char* pointer, const json& value) {
        json document = MovesDocument();
        document[json::json_pointer(pointer)] = value;
        return document;
    };
    // A missing key needs an erase, which the lambda cannot do, so this document is made by hand.
    json unnamedLayer = MovesDocument();
    unnamedLayer["layers"][0].erase("name");
    json triggerDefault = MovesDocument();
    triggerDefault["parameters"][3]["default"] = true;
    // Several faults depend on the rest of the document. Motion 3 is one past the clips 0 to 2.
    // Guard is a bool, so "greater" does not apply to it. The transition out of Attack has no
    // conditions, so without its exit time nothing could ever start it. A second blend threshold
    // of 0 equals the first and therefore does not rise.
    const struct
    {
        json m_Document;
        // An empty field means that the case does not check where the error was reported, only its
        // object and message.
        const char* m_Field;
        const char* m_Message;
    } cases[] = {
        {edited("/layers/0/states/0/motion", 3), "", "plays motion 3 of a clip list of 3"},
        {edited("/layers/0/transitions/0/to", "Jump"), "controller.layers[0].transitions[0].to",
         "\"Jump\" is no state of the layer"},
        {edited("/layers/0/transitions/0/conditions/0/parameter", "Guard"),
         "controller.layers[0].transitions[0].conditions[0].parameter", "not a parameter of a kind"},
        {edited("/layers/0/transitions/0/conditions/0/mode", "above"),
         "controller.layers[0].transitions[0].conditions[0].mode", "is none of"},
        {edited("/layers/0/transitions/3/hasExitTime", false), "controller.layers[0].transitions[3]",
         "needs a condition or \"hasExitTime\""},
        {edited("/layers/0/states/1/blend/motions/1/threshold", 0), "controller.layers[0].states[1].blend.motions[1].threshold",
         "must rise"},
        {edited("/layers/0/states/2/name", "Idle"), "controller.layers[0].states[2].name", "names an earlier state"},
        {edited("/layers/0/states/0/blend", json::object()), "controller.layers[0].states[0]", "either"},
        {edited("/layers/0/defaultState", "Sleep"), "controller.layers[0].defaultState", "is no state"},
        {edited("/parameters/1/type", "vector"), "controller.parameters[1].type", "is none of"},
        {edited("/layers/0/speed", 2), "controller.layers[0].speed", "is no key here"},
        {unnamedLayer, "controller.layers[0].name", "is required"},
        {triggerDefault, "controller.parameters[3].default", "a trigger has no default"},
    };
    for (const auto& bad : cases)
    {
        // New folders for every case make sure that a build sees no content or output of the case
        // before.
        ContentFolder content;
        TemporaryFolder output;
        const BuildResult result = BuildMoves(content, output, bad.m_Document);
        ASSERT_FALSE(result.Succeeded()) << bad.m_Message;
        // The error must be charged to the controller and not to one of the three clips built with
        // it.
        EXPECT_EQ(result.m_Error.m_Object, "moves") << bad.m_Message;
        if (bad.m_Field[0] != '\0')
        {
            EXPECT_EQ(result.m_Error.m_Field, bad.m_Field) << bad.m_Message;
        }
        // The expected text is a fragment, so the wording around it may change without breaking
        // the case.
        EXPECT_NE(result.m_Error.m_Message.find(bad.m_Message), std::string::npos)
            << bad.m_Message << ": " << result.m_Error.m_Message;
    }
}
} // namespace
} // namespace Nuvra::Testing
