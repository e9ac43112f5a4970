// Script field transfer through the reference remapper and the type-tree
// generator: which references the functor sees and with which flags, what
// is stored back with and without write-back, and the generated nodes as
// golden dumps.

#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tests/Runtime/Scripting/ScriptFieldTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::ScriptingTests::FieldTests
{
namespace
{
// Records every visit; answers from its table (unknown IDs unchanged).
class TableFunctor final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        // Recorded before the lookup, so IDs missing from the table are logged too, including 0
        // for null references.
        m_Visits.emplace_back(instanceID, metaFlags);
        // Uses find, because operator[] would insert a 0 for an unknown ID and so turn that
        // reference into null.
        auto found = m_Table.find(instanceID);
        return found != m_Table.end() ? found->second : instanceID;
    }
    std::map<int32_t, int32_t> m_Table;
    // Keeps order and duplicates: a texture held by a field and by an array appears twice.
    std::vector<std::pair<int32_t, uint32_t>> m_Visits;
};

// Walks the instance's references through the functor. With writeBack false the functor is still
// asked, but its answers do not replace references. Nonzero enclosingFlags stand for an outer
// transfer whose flags are added to those of the fields within.
void Remap(ScriptingObjectPtr instance, GenerateIDFunctor& functor, bool writeBack, uint32_t enclosingFlags = 0)
{
    ReferenceRemapper remapper(kTransferNoFlags, writeBack);
    remapper.SetGenerateIDFunctor(&functor);
    if (enclosingFlags != 0)
        remapper.PushMetaFlags(enclosingFlags);
    TransferScriptFields(remapper, instance, ScriptingObjectClass(instance), nullptr);
    // Must test the same condition as the push, so that pushes and pops stay balanced.
    if (enclosingFlags != 0)
        remapper.PopMetaFlags();
}

class ScriptFieldRemapTreeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // As in the guided fixture, the fake classes are requested before the cache is refreshed.
        FakeRectOffset::VorpexClass();
        FakeGUIStyle::VorpexClass();
        RefreshEngineClassCache();
    }
    void SetUp() override
    {
        m_PreviousModule = SetIMGUIModule(&m_Module);
        s_CallbackEvents.clear();
        // The counter is static and would otherwise carry calls over from an earlier test. It is
        // reset per test, not per walk.
        FakeGUIStyle::s_AfterDeserializeCalls = 0;
    }
    // Puts the earlier module back while m_Module, which belongs to this fixture, still exists.
    void TearDown() override { SetIMGUIModule(m_PreviousModule); }

    FakeGUIModule m_Module;
    IMGUIModule* m_PreviousModule = nullptr;
};

// ------------------------------------------------------------------ remap

TEST_F(ScriptFieldRemapTreeTest, TableFunctorReplacesReferencesOnlyWithWriteBack)
{
    auto* first = ProduceStandIn<StandInTexture2D>();
    auto* second = ProduceStandIn<StandInTexture2D>();
    auto* firstWrapper = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(first));
    auto* secondWrapper = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(second));

    for (bool writeBack : {true, false})
    {
        SCOPED_TRACE(writeBack ? "write-back" : "observing");
        // A new holder for each pass, because the write-back pass changes its references and fills
        // its null style.
        References* holder = Vorpex::New<References>();
        holder->m_Number = 5;
        holder->m_Texture = firstWrapper;
        // Only element 0 is set below; element 1 stays null and must be visited as ID 0.
        holder->m_Textures = Vorpex::NewArray<ManagedTexture2D*>(2);
        (*holder->m_Textures)[0] = firstWrapper;
        Array<ManagedTexture2D*>* array = holder->m_Textures;
        TableFunctor functor;
        // The table gives the same answer in both passes, so any difference in the result comes
        // from writeBack alone.
        functor.m_Table[first->GetInstanceID()] = second->GetInstanceID();
        Remap(holder, functor, writeBack);

        ManagedTexture2D* expected = writeBack ? secondWrapper : firstWrapper;
        EXPECT_EQ(holder->m_Texture, expected);
        // The array is visited as (x, 0), kept, and its null element stays null.
        ASSERT_EQ(holder->m_Textures, array);
        EXPECT_EQ((*array)[0], expected);
        EXPECT_EQ((*array)[1], nullptr);
        const int32_t id = first->GetInstanceID();
        const std::vector<std::pair<int32_t, uint32_t>> visits = {
            {id, 0x800}, {id, 0x800}, {0, 0x800}, // field, then the array (the null list has nothing)
            {0, 0x800}, {0, 0x800}, {0, 0x800}, {0, 0x800}, {0, 0x800}, {0, 0x800}, {0, 0x800}, {0, 0x800},
            {0, 0x800}, // the null style's eight backgrounds and its font
        };
        // The visits are the same in both passes: twelve in all, three for the textures and nine
        // for the style.
        EXPECT_EQ(functor.m_Visits, visits);
        // A null style field holds a new style afterwards, which was told it was read.
        EXPECT_NE(holder->m_Style, nullptr);
        // The counter runs on across the loop: 1 after the write-back pass, 2 after the observing
        // one. Each pass therefore adds exactly one call, whatever writeBack is.
        EXPECT_EQ(FakeGUIStyle::s_AfterDeserializeCalls, writeBack ? 1 : 2);
    }
    DestroySingleObject(first);
    DestroySingleObject(second);
}

// An observing walk is not entirely without effect: a wrapper with no living engine object behind
// it is replaced by null even when writeBack is false.
TEST_F(ScriptFieldRemapTreeTest, StaleAndMissingObjectsEndNullAfterAnyWalk)
{
    auto* texture = ProduceStandIn<StandInTexture2D>();
    auto* wrapper = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(texture));
    References* stale = Vorpex::New<References>();
    stale->m_Texture = wrapper;
    // Destroyed after the field was set, so the field still holds a wrapper whose object is gone.
    DestroySingleObject(texture);
    References* unbound = Vorpex::New<References>();
    unbound->m_Texture = Vorpex::New<ManagedTexture2D>(); // no engine object: ID 0
    for (References* holder : {stale, unbound})
    {
        TableFunctor observer;
        Remap(holder, observer, false);
        EXPECT_EQ(holder->m_Texture, nullptr);
    }
}

TEST_F(ScriptFieldRemapTreeTest, MissingArraysAndListsAreMadeOnlyWithWriteBack)
{
    References* kept = Vorpex::New<References>();
    // The table is empty, so every ID is answered unchanged. The new containers below are thus due
    // to write-back, not to a remapped reference.
    TableFunctor functor;
    Remap(kept, functor, false);
    EXPECT_EQ(kept->m_Textures, nullptr);
    EXPECT_EQ(kept->m_TextureList, nullptr);

    References* filled = Vorpex::New<References>();
    Remap(filled, functor, true);
    ASSERT_NE(filled->m_Textures, nullptr);
    EXPECT_EQ(filled->m_Textures->GetLength(), 0);
    ASSERT_NE(filled->m_TextureList, nullptr);
    EXPECT_EQ(filled->m_TextureList->GetCount(), 0);
}

TEST_F(ScriptFieldRemapTreeTest, CallbacksWithoutReferencesAndNestedFlags)
{
    CallbackNoReferences* callbacks = Vorpex::New<CallbackNoReferences>();
    TableFunctor functor;
    Remap(callbacks, functor, false);
    // "before" runs on every walk, "after" only when values are written back. The events
    // accumulate, so the second check includes this first one.
    EXPECT_EQ(s_CallbackEvents, (std::vector<std::string>{"before"}));
    Remap(callbacks, functor, true);
    EXPECT_EQ(s_CallbackEvents, (std::vector<std::string>{"before", "before", "after"}));
    // The callbacks ran although the class gave the functor nothing to visit, so a walk must not
    // skip a class merely for having no references.
    EXPECT_TRUE(functor.m_Visits.empty());

    // A reference inside a nested class (and inside each element of an array
    // of them) carries the enclosing push as well; a null nested field
    // receives a new object.
    auto* texture = ProduceStandIn<StandInTexture2D>();
    NestedReferences* nested = Vorpex::New<NestedReferences>();
    nested->m_NestedArray = Vorpex::NewArray<NestedReference*>(1);
    (*nested->m_NestedArray)[0] = Vorpex::New<NestedReference>();
    (*nested->m_NestedArray)[0]->m_Inner = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(texture));
    // A fresh functor, so only this walk's visits are compared.
    TableFunctor flags;
    Remap(nested, flags, false, kMetaStrongReference);
    EXPECT_NE(nested->m_Nested, nullptr);
    // 0x840 is the 0x800 seen without a push, combined with the pushed flag. The 0 comes from the
    // object just made for the null nested field; the array element follows.
    const std::vector<std::pair<int32_t, uint32_t>> visits = {{0, 0x840}, {texture->GetInstanceID(), 0x840}};
    EXPECT_EQ(flags.m_Visits, visits);
    DestroySingleObject(texture);
}

// ------------------------------------------------------------- type trees

// One line per node: depth, name, type, size, version, flags (hex), offset.
std::vector<std::string> Dump(const TypeTree& tree, bool offsets = false)
{
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeNode& node = tree.GetNode(i);
        // Names and types are read through the iterator, while sizes, versions and flags come
        // straight from the node.
        const TypeTreeIterator it(&tree, i);
        char line[256];
        // A line longer than 255 characters would be cut off without an error, so keep test names
        // short.
        std::snprintf(line, sizeof(line), "%d %s %s %d v%d %x", node.m_Depth, it.GetFieldName(), it.GetTypeName(),
                      node.m_ByteSize, node.m_Version, node.m_MetaFlags);
        std::string text = line;
        if (offsets)
            text += " @" + std::to_string(it.GetByteOffset());
        lines.push_back(text);
    }
    return lines;
}

// Builds the tree under a "Base" root and dumps it. A null instance is allowed, since the class is
// passed separately. A nonzero instanceSize does two things: it gives the generator the object's
// memory range and adds offsets to the dump.
std::vector<std::string> Generate(ScriptingObjectPtr instance, ScriptingClassPtr klass, size_t instanceSize = 0)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, kTransferNoFlags);
    // Set before any node is begun, so that it applies to the whole tree.
    if (instanceSize != 0)
        generator.SetObjectRange(instance, instanceSize);
    generator.BeginNode("Base", "ScriptBehaviour", nullptr, kMetaNoFlags);
    TransferScriptFields(generator, instance, klass, nullptr);
    generator.EndNode();
    return Dump(tree, instanceSize != 0);
}

TEST_F(ScriptFieldRemapTreeTest, TreeOfScalarsStructsAndArrays)
{
    // Without fields the root is 0 bytes with flags 0. The root expected below has size -1
    // instead, because it contains an array of variable length.
    EXPECT_EQ(Generate(nullptr, NoFields::VorpexClass()), (std::vector<std::string>{"0 Base ScriptBehaviour 0 v1 0"}));

    LogCapture log; // the long enum's classification error
    // Fixed sizes add up from the children, as in 4 floats of 4 bytes for the 16 of Rectf. A node
    // holding an array has -1, and so do its parents.
    const std::vector<std::string> expected = {
        "0 Base ScriptBehaviour -1 v1 8000",
        "1 m_Bool UInt8 1 v1 4900",
        "1 m_Char UInt16 2 v1 2004800",
        "1 m_UShort UInt16 2 v1 4800",
        "1 m_IntEnum int 4 v1 800",
        "1 m_ByteEnum UInt8 1 v1 4800",
        "1 m_Rect Rectf 16 v2 800",
        "2 x float 4 v1 800",
        "2 y float 4 v1 800",
        "2 width float 4 v1 800",
        "2 height float 4 v1 800",
        "1 m_Color32 ColorRGBA 4 v2 800",
        "2 rgba unsigned int 4 v1 801",
        "1 m_Mask BitField 4 v2 800",
        "2 m_Bits unsigned int 4 v1 400801",
        "1 m_Vectors vector -1 v1 800",
        "2 Array Array -1 v1 800",
        "3 size int 4 v1 800",
        "3 data Vector3f 12 v1 200800",
        "4 x float 4 v1 200800",
        "4 y float 4 v1 200800",
        "4 z float 4 v1 200800",
    };
    // The same nodes with and without an instance.
    EXPECT_EQ(Generate(nullptr, TreeScalars::VorpexClass()), expected);
    EXPECT_EQ(Generate(Vorpex::New<TreeScalars>(), TreeScalars::VorpexClass()), expected);
}

TEST_F(ScriptFieldRemapTreeTest, TreeOffsetsOnlyForStorageInsideTheInstance)
{
    TreeOffsets* holder = Vorpex::New<TreeOffsets>();
    // Byte distance from the start of the object to a field, as text. It is meaningful only for
    // storage inside holder, so fields behind a reference are written as -1 below.
    const auto at = [holder](const void* field) {
        return std::to_string(static_cast<const char*>(field) - reinterpret_cast<const char*>(holder));
    };
    const std::vector<std::string> tree =
        Generate(holder, TreeOffsets::VorpexClass(), ScriptingClassInstanceSize(TreeOffsets::VorpexClass()));
    // A null class field receives a new instance while its nodes are made.
    EXPECT_NE(holder->m_Item, nullptr);
    // Offsets follow where the value lives. The members of m_Struct lie inside the holder and have
    // one, although the struct's own node shows -1. The member of m_Item belongs to a separate
    // object and has none. The texture's file and path IDs exist only in the stored form, 4 + 8 =
    // 12 bytes, and have none either.
    const std::vector<std::string> expected = {
        "0 Base ScriptBehaviour -1 v1 8000 @-1",
        "1 m_Int int 4 v1 800 @" + at(&holder->m_Int),
        "1 m_Vector Vector3f 12 v1 200800 @" + at(&holder->m_Vector),
        "2 x float 4 v1 200800 @" + at(&holder->m_Vector.x),
        "2 y float 4 v1 200800 @" + at(&holder->m_Vector.y),
        "2 z float 4 v1 200800 @" + at(&holder->m_Vector.z),
        "1 m_Text string -1 v1 c800 @-1",
        "2 Array Array -1 v1 4801 @-1",
        "3 size int 4 v1 801 @-1",
        "3 data char 1 v1 801 @-1",
        "1 m_Ints vector -1 v1 800 @-1",
        "2 Array Array -1 v1 800 @-1",
        "3 size int 4 v1 800 @-1",
        "3 data int 4 v1 800 @-1",
        "1 m_Item Item 4 v1 800 @-1",
        "2 m_Value int 4 v1 800 @-1",
        "1 m_Struct InnerStruct 8 v1 800 @-1",
        "2 m_X int 4 v1 800 @" + at(&holder->m_Struct.m_X),
        "2 m_Y int 4 v1 800 @" + at(&holder->m_Struct.m_Y),
        "1 m_Items Item -1 v1 800 @-1",
        "2 Array Array -1 v1 800 @-1",
        "3 size int 4 v1 800 @-1",
        "3 data Generic Script 4 v1 800 @-1",
        "4 m_Value int 4 v1 800 @-1",
        "1 m_Texture PPtr<$Texture2D> 12 v1 800 @-1",
        "2 m_FileID int 4 v1 801 @-1",
        "2 m_PathID SInt64 8 v1 801 @-1",
    };
    EXPECT_EQ(tree, expected);
}
} // namespace
} // namespace Nuvra::ScriptingTests::FieldTests
