// Script data read guided by the type tree stored with it: fields added,
// removed and retyped since the data was written, and the every-kind class
// through write, generate and guided read.

#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/FieldConverters.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Tests/Runtime/Scripting/ScriptFieldTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::ScriptingTests::FieldTests
{
namespace
{
// Serializes the fields of instance alone, with no root node and no tree, so the bytes can only be
// understood next to a tree made from the same class. The class comes from the instance itself.
dynamic_array<uint8_t> Write(ScriptingObjectPtr instance)
{
    dynamic_array<uint8_t> data(kMemSerialization);
    MemoryCacheWriter provider(data);
    BinaryStreamWriter writer(kTransferNoFlags);
    writer.GetCachedWriter().Open(&provider);
    TransferScriptFields(writer, instance, ScriptingObjectClass(instance), nullptr);
    // Finish comes before the return so that bytes still held by the cached writer reach data.
    writer.GetCachedWriter().Finish();
    return data;
}

// Writes stored's fields with their tree and reads them into target guided by it.
void WriteThenGuidedRead(ScriptingObjectPtr stored, ScriptingObjectPtr target)
{
    // The tree is generated from stored, not target: it describes the layout the bytes really
    // have, which is what the reader matches the target's fields against.
    TypeTree tree;
    TypeTreeGenerator generator(tree, kTransferNoFlags);
    // This root's name and type must equal those given to BeginTransfer below, or the guided read
    // stops before the first field.
    generator.BeginNode("Base", "ScriptBehaviour", nullptr, kMetaNoFlags);
    TransferScriptFields(generator, stored, ScriptingObjectClass(stored), nullptr);
    generator.EndNode();

    dynamic_array<uint8_t> data = Write(stored);
    MemoryCacheReader provider(data);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, tree.Root(), 0, data.size());
    reader.GetCachedReader().Open(&provider, 0, data.size());
    // ASSERT_EQ leaves only this helper. On a mismatch the failure is recorded, but the calling
    // test carries on with a target that was never read.
    ASSERT_EQ(reader.BeginTransfer("Base", "ScriptBehaviour", nullptr, 0), TypeTreeGuidedReader::kFieldMatches);
    // Here the class is the target's, so its field list drives the walk while the tree says what
    // is stored.
    TransferScriptFields(reader, target, ScriptingObjectClass(target), nullptr);
    reader.EndTransfer();
    EXPECT_FALSE(reader.GetCachedReader().HasError());
    reader.GetCachedReader().Close();
}

// Copies the values in order into a new scripting array of exactly that length; {7, 8} gives
// length 2 with 8 at index 1. An empty list gives an array of length 0, not null.
template <class T> Array<T>* MakeArray(std::initializer_list<T> values)
{
    Array<T>* array = Vorpex::NewArray<T>(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        (*array)[i++] = value;
    return array;
}

class ScriptFieldGuidedTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Both fake classes are requested before the engine class cache is refreshed; keep that
        // order.
        FakeRectOffset::VorpexClass();
        FakeGUIStyle::VorpexClass();
        RefreshEngineClassCache();
        RegisterFieldConverters(); // as the persistent manager does
    }
    void SetUp() override
    {
        // SetIMGUIModule hands back the module it replaces, which is kept for TearDown. The event
        // list is shared by all tests, so it is emptied before each one.
        m_PreviousModule = SetIMGUIModule(&m_Module);
        s_CallbackEvents.clear();
    }
    // Runs before the fixture is destroyed, so the global module pointer never outlives m_Module.
    void TearDown() override { SetIMGUIModule(m_PreviousModule); }

    FakeGUIModule m_Module;
    IMGUIModule* m_PreviousModule = nullptr;
};

TEST_F(ScriptFieldGuidedTest, FieldsAddedRemovedAndRetypedSinceTheDataWasWritten)
{
    GuidedOld* old = Vorpex::New<GuidedOld>();
    // Nothing asks for this value later. It is in the data so that the fields after it must still
    // be found past a stored field that the new class lacks.
    old->m_Removed = 77;
    old->m_Float = 3;
    old->m_Float2 = 12;
    // Neither 0 nor 1, so a plain byte copy would leave 5 in the bool and be noticed below.
    old->m_Bool = 5;
    old->m_Text = 9;
    old->m_Ints = 4;
    old->m_Vector = {1.5f, 2.5f};
    old->m_Empty = Vorpex::NewArray<int32_t>(0);
    old->m_Same = MakeArray<int32_t>({7, 8});
    old->m_List = Vorpex::New<List<int32_t>>();
    for (int32_t value : {1, 2, 3})
        old->m_List->Add(value);

    GuidedNew* read = Vorpex::New<GuidedNew>();
    read->m_Added = 42;
    read->m_Float2 = 0.5f;
    // The target starts with values unlike the stored ones, so each check can tell a field that
    // was read from one that was kept.
    read->m_Text = static_cast<System::String*>(ScriptingStringNew("kept?"));
    read->m_Ints = MakeArray<int32_t>({1, 2});
    read->m_Vector = {0.0f, 0.0f, 9.0f};
    read->m_Same = MakeArray<int32_t>({0, 0});
    // Remembers the array object itself, to show later that the read filled it instead of
    // replacing it.
    Array<int32_t>* same = read->m_Same;
    read->m_List = Vorpex::New<List<int32_t>>();
    for (int32_t value : {9, 9, 9, 9, 9})
        read->m_List->Add(value);
    read->m_Child = Vorpex::New<CallbackChild>();
    read->m_Child->m_Value = 6;

    WriteThenGuidedRead(old, read);
    EXPECT_EQ(read->m_Added, 42);    // added: keeps its value
    EXPECT_EQ(read->m_Float, 3.0f);  // "int" converted
    EXPECT_EQ(read->m_Float2, 0.5f); // "UInt64": no converter, kept
    // Looks at the raw byte, because comparing as bool could hide a stored 5 behind "true".
    EXPECT_EQ(reinterpret_cast<const uint8_t&>(read->m_Bool), 1); // "int" 5 reads true, as 1
    ASSERT_NE(read->m_Text, nullptr); // a single "int" under a string's name: empty
    EXPECT_EQ(read->m_Text->GetLength(), 0);
    ASSERT_NE(read->m_Ints, nullptr); // ...and under an array's name
    EXPECT_EQ(read->m_Ints->GetLength(), 0);
    EXPECT_EQ(read->m_Vector.x, 1.5f); // a stored Vector2: z absent, kept
    EXPECT_EQ(read->m_Vector.y, 2.5f);
    EXPECT_EQ(read->m_Vector.z, 9.0f);
    ASSERT_NE(read->m_Empty, nullptr); // a stored empty array makes a null field empty
    EXPECT_EQ(read->m_Empty->GetLength(), 0);
    EXPECT_EQ(read->m_Same, same); // equal length: read in place
    EXPECT_EQ((*same)[1], 8);
    ASSERT_EQ(read->m_List->GetCount(), 3); // 3 stored into 5
    EXPECT_EQ((*read->m_List)[2], 3);
    EXPECT_NE(read->m_Absent, nullptr); // a null class field absent from the data: a new instance
    // This test never sets 7, so it comes from the new instance's own initial value.
    EXPECT_EQ(read->m_Absent->m_Value, 7);
    // An absent nested class keeps its values and its callback does not run; the outer's does.
    EXPECT_EQ(read->m_Child->m_Value, 6);
    // Compares the whole list, so an extra, repeated or missing event fails as well.
    EXPECT_EQ(s_CallbackEvents, (std::vector<std::string>{"new after"}));
}

TEST_F(ScriptFieldGuidedTest, WidenedArraysReadAndWhatTheDataLacksIsLeftAlone)
{
    WidenOld* old = Vorpex::New<WidenOld>();
    old->m_Values = Vorpex::NewArray<uint8_t>(10);
    // Stores the bytes 1 to 10. Each must become one int; four bytes taken together as a
    // little-endian int would give 0x04030201 for the first element instead of 1.
    for (int32_t i = 0; i < 10; ++i)
        (*old->m_Values)[i] = static_cast<uint8_t>(i + 1);
    old->m_Names = Vorpex::NewArray<System::String*>(2);
    (*old->m_Names)[0] = static_cast<System::String*>(ScriptingStringNew("a"));
    (*old->m_Names)[1] = static_cast<System::String*>(ScriptingStringNew("b"));

    WidenNew* read = Vorpex::New<WidenNew>();
    // Neither old element is 0, so the zeros expected below cannot be leftovers.
    read->m_Names = MakeArray<int32_t>({5, 6}); // same length: kept, its elements found as strings
    read->m_Missing = nullptr;
    // Constructed before the read so that messages logged during it are captured.
    LogCapture log;
    WriteThenGuidedRead(old, read); // checks the stream reports nothing
    ASSERT_NE(read->m_Values, nullptr);
    ASSERT_EQ(read->m_Values->GetLength(), 10);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ((*read->m_Values)[i], i + 1);
    ASSERT_EQ(read->m_Names->GetLength(), 2);
    EXPECT_EQ((*read->m_Names)[0], 0) << "an element that cannot be read is the default, not the old value";
    EXPECT_EQ((*read->m_Names)[1], 0);
    EXPECT_EQ(read->m_Missing, nullptr) << "a null list the data lacks stays null";
    EXPECT_TRUE(log.Entries().empty());
}

// The ten elements add no bytes, so only m_After follows the count. A reader that limited the
// count to the bytes remaining would wrongly refuse this array, and reading 77 afterwards shows
// that the position is still right.
TEST_F(ScriptFieldGuidedTest, AnArrayOfAClassWithoutFieldsReadsGuided)
{
    NoFieldsHolder* stored = Vorpex::New<NoFieldsHolder>();
    stored->m_Parts = Vorpex::NewArray<EmptyPart*>(10); // more elements than bytes after the count
    stored->m_After = 77;
    NoFieldsHolder* read = Vorpex::New<NoFieldsHolder>();
    WriteThenGuidedRead(stored, read);
    ASSERT_NE(read->m_Parts, nullptr);
    EXPECT_EQ(read->m_Parts->GetLength(), 10);
    EXPECT_EQ(read->m_After, 77);
}

TEST_F(ScriptFieldGuidedTest, EveryFieldKindReadsBackGuidedByItsOwnTree)
{
    auto* texture = ProduceStandIn<StandInTexture2D>();
    auto* textureWrapper = static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(texture));
    AllKinds* all = Vorpex::New<AllKinds>();
    all->m_Bool = true;
    all->m_SByte = -5;
    all->m_Short = -300;
    all->m_Char = u'\u00e9';
    // Needs more than 32 bits: cut down to its low 32 bits it would be 0.
    all->m_Long = -(int64_t(1) << 40);
    all->m_Double = -2.25;
    // UTF-8 with a two-byte character: six bytes for five characters.
    all->m_String = static_cast<System::String*>(ScriptingStringNew("h\xc3\xa9llo"));
    const float floats[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::memcpy(static_cast<void*>(&all->m_Matrix), floats, sizeof(all->m_Matrix));
    std::memcpy(static_cast<void*>(&all->m_Bounds), floats + 5, sizeof(all->m_Bounds));
    const uint32_t word = 0x11223344;
    std::memcpy(static_cast<void*>(&all->m_Color32), &word, 4);
    all->m_LayerMask.m_Mask = 0x80000001;
    all->m_ByteEnum = ByteEnum::kB;
    all->m_Curve = NuvraEngine::AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f);
    all->m_Offset = Vorpex::New<FakeRectOffset>();
    all->m_Offset->Native().top = 8;
    all->m_Style = Vorpex::New<FakeGUIStyle>();
    all->m_Style->Native().m_Name = "style";
    all->m_Style->Native().m_Font = texture->GetInstanceID();
    all->m_Texture = textureWrapper;
    all->m_Struct.m_Inner.m_Y = 17;
    all->m_Ints = MakeArray<int32_t>({4, 5, 6});
    all->m_Floats = Vorpex::New<List<float>>();
    all->m_Floats->Add(1.25f);
    all->m_Bools = MakeArray<bool>({true, false, true});
    all->m_Strings = MakeArray<System::String*>(
        {static_cast<System::String*>(ScriptingStringNew("x")), static_cast<System::String*>(ScriptingStringNew("yz"))});
    all->m_Vectors = Vorpex::NewArray<NuvraEngine::Vector3>(2);
    // Takes the first six floats: the vectors become (1, 2, 3) and (4, 5, 6).
    std::memcpy(static_cast<void*>(all->m_Vectors->GetData()), floats, 2 * sizeof(NuvraEngine::Vector3));
    all->m_Matrices = Vorpex::NewArray<NuvraEngine::Matrix4x4>(1);
    std::memcpy(static_cast<void*>(all->m_Matrices->GetData()), floats, sizeof(NuvraEngine::Matrix4x4));
    // The null comes first, so a reference must also survive after an empty element.
    all->m_Textures = MakeArray<ManagedTexture2D*>({nullptr, textureWrapper});
    all->m_Offsets = MakeArray<FakeRectOffset*>({all->m_Offset});
    all->m_Items = MakeArray<Item*>({Vorpex::New<Item>(), Vorpex::New<Item>()});
    (*all->m_Items)[1]->m_Value = 11;
    all->m_Structs = Vorpex::New<List<OuterStruct>>();
    all->m_Structs->Add(OuterStruct{1, {2, 3}});

    // Taken before the guided read, as the reference for the comparison below.
    const dynamic_array<uint8_t> written = Write(all);
    AllKinds* read = Vorpex::New<AllKinds>();
    WriteThenGuidedRead(all, read);
    // Equal values: the read instance writes the same bytes.
    const dynamic_array<uint8_t> rewritten = Write(read);
    // Covers every written field at once, but cannot notice one that writing itself leaves out.
    // The checks after it look at some values directly.
    EXPECT_EQ(std::vector<uint8_t>(rewritten.begin(), rewritten.end()),
              std::vector<uint8_t>(written.begin(), written.end()));
    // The second float in memory is row 1, column 0: the matrix is stored column by column.
    EXPECT_EQ(read->m_Matrix.m10, 2.0f);
    EXPECT_EQ(read->m_Style->Native().m_Font, texture->GetInstanceID());
    EXPECT_EQ((*read->m_Textures)[1], textureWrapper);
    EXPECT_EQ((*read->m_Items)[1]->m_Value, 11);
    // Destroyed last, since the checks above still use its ID and its wrapper.
    DestroySingleObject(texture);
}
} // namespace
} // namespace Nuvra::ScriptingTests::FieldTests
