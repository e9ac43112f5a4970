// Guided reads and copies of whole engine objects: a renamed field found
// under its registered old name through the object's entry point, and the
// serialization-based copy between objects.

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra
{

// Stands in for the mesh filter, whose "m_Mesh" was once stored as "m_LodMesh".
class GuidedMeshFilterStandIn : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(GuidedMeshFilterStandIn, ClassIDs::MeshFilter, EditorExtension)
public:
    GuidedMeshFilterStandIn(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { m_AwakeMode = mode; }

    int32_t m_Mesh = 0;
    // Stays -1 until AwakeAfterLoad runs, which lets a test tell a copy that was refused from one
    // that was finished.
    int m_AwakeMode = -1;

protected:
    // Being protected, the destructor keeps outside code from deleting an object directly or
    // placing one on the stack; the tests end them through DestroySingleObject.
    ~GuidedMeshFilterStandIn() override = default;
};

template <class TransferFunction> void GuidedMeshFilterStandIn::Transfer(TransferFunction& transfer)
{
    // The base goes first and stores nothing, so the stored form is just the one integer, which is
    // why OldMeshFilter can imitate it with a single field.
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(GuidedMeshFilterStandIn)

// A script object: its layout depends on the script it runs (here, the name
// of its one field).
class GuidedScriptStandIn : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(GuidedScriptStandIn, ClassIDs::ScriptBehaviour, EditorExtension)
public:
    GuidedScriptStandIn(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    // Objects of this one class can have different layouts, so an equal class does not prove that
    // two of them match.
    bool IsScriptObject() const override { return true; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { m_AwakeMode = mode; }

    // Serves as the stored name of m_Value, so changing it changes the object's layout. Only the
    // pointer is kept; the text must outlive its use, as string literals do.
    const char* m_FieldName = "m_Speed";
    float m_Value = 0;
    int m_AwakeMode = -1;

protected:
    ~GuidedScriptStandIn() override = default;
};

template <class TransferFunction> void GuidedScriptStandIn::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The name is taken from the object at run time, unlike the fixed literals of the other field
    // lists.
    transfer.Transfer(m_Value, m_FieldName);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(GuidedScriptStandIn)

namespace
{
// The log text expected when a copy is refused, compared character for character.
constexpr const char* kTypesDoNotMatch = "Source and Destination Types do not match";

template <class T> T* Make()
{
    // The static_cast holds because T's own factory made the object. The caller has to hand it to
    // DestroySingleObject.
    return static_cast<T*>(RegisterRuntimeObject(T::Produce(kMemBaseObject, kCreateObjectDefault)));
}

// The earlier layout of the mesh filter. Field type and type name equal the current ones, so the
// field's name is the only thing the read has to bridge.
struct OldMeshFilter
{
    static constexpr const char* kTypeName = "MeshFilter";
    int32_t m_LodMesh = 1234;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LodMesh, "m_LodMesh");
    }
};

TEST(GuidedReadOfObjects, AFieldStoredUnderARegisteredOldNameIsRead)
{
    // Has to come before the read, which looks for "m_Mesh" in a tree that holds only "m_LodMesh".
    RegisterAllowedFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    OldMeshFilter old;
    const StoredData stored = StoreWithTree(old, "MeshFilter");
    GuidedMeshFilterStandIn* object = Make<GuidedMeshFilterStandIn>();

    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, object->GetMemoryLabel(), stored.m_Tree.Root(), 0,
                                stored.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    // Reading starts at the object's virtual entry point instead of its Transfer template, so the
    // handling of the root node is covered too.
    object->VirtualTransferGuidedRead(reader);
    // Close gives the end position; equal to the stored size, it shows that the whole object was
    // consumed.
    EXPECT_EQ(reader.GetCachedReader().Close(), stored.m_Bytes.size());
    EXPECT_EQ(object->m_Mesh, 1234);
    DestroySingleObject(object);
}

TEST(CopyBySerialization, CopiesBetweenObjectsOfOneClassAndAwakesTheCopy)
{
    GuidedMeshFilterStandIn* source = Make<GuidedMeshFilterStandIn>();
    GuidedMeshFilterStandIn* destination = Make<GuidedMeshFilterStandIn>();
    source->m_Mesh = 77;
    LogCapture log;
    CopyBySerialization(*source, *destination);
    EXPECT_TRUE(TestLogEntries(log).empty());
    EXPECT_EQ(destination->m_Mesh, 77);
    EXPECT_EQ(destination->m_AwakeMode, kAwakeInstantiated);
    DestroySingleObject(source);
    DestroySingleObject(destination);
}

TEST(CopyBySerialization, ObjectsOfDifferentClassesOrLayoutsAreLeftUntouched)
{
    // Different classes.
    EveryKindObject* other = MakeTestObject<EveryKindObject>();
    // Gives the source real content, so that a copy wrongly let through would have something to
    // write.
    other->m_Record = EveryKindRecord::MakeSample(3);
    GuidedMeshFilterStandIn* destination = Make<GuidedMeshFilterStandIn>();
    destination->m_Mesh = 5;
    {
        // Each capture lives in its own block, so the entries counted belong to one copy alone.
        LogCapture log;
        CopyBySerialization(*other, *destination);
        const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].m_Message, kTypesDoNotMatch);
        EXPECT_EQ(entries[0].m_Mode & 0x1u, 0x1u);
    }
    // Both the field and the awake mode are checked: a refused copy must neither write nor awaken
    // the destination.
    EXPECT_EQ(destination->m_Mesh, 5);
    EXPECT_EQ(destination->m_AwakeMode, -1);

    // Script objects of one class whose scripts differ in a field's name.
    GuidedScriptStandIn* script = Make<GuidedScriptStandIn>();
    GuidedScriptStandIn* renamed = Make<GuidedScriptStandIn>();
    script->m_Value = 3.5f;
    // The stored type stays float and only the name changes, so a comparison of types alone would
    // let this copy through.
    renamed->m_FieldName = "m_Velocity";
    {
        LogCapture log;
        CopyBySerialization(*script, *renamed);
        const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].m_Message, kTypesDoNotMatch);
    }
    EXPECT_EQ(renamed->m_Value, 0.0f);
    EXPECT_EQ(renamed->m_AwakeMode, -1);

    // The same scripts copy.
    renamed->m_FieldName = "m_Speed";
    // The same two objects were refused a moment ago. Success now shows that the layout is taken
    // from their present state, not remembered from the earlier call.
    CopyBySerialization(*script, *renamed);
    EXPECT_EQ(renamed->m_Value, 3.5f);
    EXPECT_EQ(renamed->m_AwakeMode, kAwakeInstantiated);

    // The casts give the list one element type, since the four pointers have three different ones.
    for (Object* object : {static_cast<Object*>(other), static_cast<Object*>(destination),
                           static_cast<Object*>(script), static_cast<Object*>(renamed)})
        DestroySingleObject(object);
}

TEST(CopyBySerialization, BytesWrittenFromAnObjectReadBackIntoAnother)
{
    EveryKindObject* source = MakeTestObject<EveryKindObject>();
    EveryKindObject* destination = MakeTestObject<EveryKindObject>();
    source->m_Record = EveryKindRecord::MakeSample(9);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.push_back(0xEE); // replaced, not appended to
    LogCapture log;
    WriteObjectToBytes(*source, bytes, kTransferNoFlags);
    ReadObjectFromBytes(*destination, bytes, kTransferNoFlags);
    EXPECT_TRUE(TestLogEntries(log).empty());
    // Only the record was filled in, so only the record is compared; the references kept their
    // initial values in both objects.
    EXPECT_TRUE(destination->m_Record == source->m_Record);

    // Bytes cut short: the reader stops at their end and reports them.
    dynamic_array<uint8_t> shortened = bytes;
    // Half of the bytes is an arbitrary cut somewhere inside the object, so no field values are
    // checked afterwards, just the first log entry.
    shortened.resize(bytes.size() / 2);
    LogCapture shortLog;
    ReadObjectFromBytes(*destination, shortened, kTransferNoFlags);
    const std::vector<LogCapture::Entry> entries = TestLogEntries(shortLog);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].m_Message, CorruptedMessage("MemoryStream"));
    DestroySingleObject(source);
    DestroySingleObject(destination);
}
} // namespace
} // namespace Nuvra
