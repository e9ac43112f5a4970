/*
 * Registers script classes of the transfer tests with the scripting runtime and defines what they
 * need outside the header: the shared counter and event log, and the constructors that own native
 * records or raise. Each registration block ties a C++ class to a namespace, name, image and type
 * attributes, then gives its fields their access flags and attributes in the order the header
 * declares them. The classification cases differ by those flags and by the field types. A field
 * that is added, removed or reordered has to change in both places.
 */
#include "Tests/Runtime/Scripting/ScriptFieldTestClasses.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Nuvra::ScriptingTests::FieldTests
{
// Shared by the classes whose callbacks log. Entries pile up across instances in call order,
// because the callbacks just append, so a test that compares the whole list has to begin from an
// empty one. Entries that carry a value show what the field held at that moment: a child holding 3
// logs "child after 3".
std::vector<std::string> s_CallbackEvents;
// Counts calls for the whole process and not per instance, so two styles that each get the call
// add 2. The class doesn't reset it, so a check needs a known starting value.
int FakeGUIStyle::s_AfterDeserializeCalls = 0;
// This definition gives the static its storage, which the registration below needs in order to
// take its address. kConstant is constexpr and so already defined in its class.
int32_t Classified::s_Static = 0;

// Gives each managed object its own native record, held in m_Ptr as a void pointer. Native()
// dereferences that pointer unchecked, so this has to run before anything uses the record.
void FakeRectOffset::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // The label kMemDefault has to match the one Finalize passes when it releases the record.
    m_Ptr = NUVRA_NEW(RectOffset, kMemDefault)();
}
void FakeRectOffset::Finalize()
{
    // m_Ptr is untyped, so the cast back is what gives the delete the record's real type, and with
    // it the right destructor.
    NUVRA_DELETE(static_cast<RectOffset*>(m_Ptr), kMemDefault);
    // Drops the address along with the record, so the object doesn't keep pointing at freed
    // memory.
    m_Ptr = nullptr;
}
// Same ownership as FakeRectOffset, with a GUIStyle as the record. Objects and records are made
// one to one, so an array of three constructed styles owns three records.
void FakeGUIStyle::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    m_Ptr = NUVRA_NEW(GUIStyle, kMemDefault)();
}
void FakeGUIStyle::Finalize()
{
    // The type in the cast has to be the one allocated in ManagedConstructor; RectOffset here
    // would run the wrong destructor.
    NUVRA_DELETE(static_cast<GUIStyle*>(m_Ptr), kMemDefault);
    m_Ptr = nullptr;
}

// Leaves a half-built object behind: m_Value is already 5 when the exception goes out, so code
// that creates an item for RaisingHolder meets both a raised exception and an instance with a
// changed field.
void RaisingItem::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Set ahead of the raise, so a 5 seen later shows that the constructor got this far and wasn't
    // skipped.
    m_Value = 5;
    Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "no default item");
}

using NuvraEngine::kEngineImageName;
using NuvraEngine::SerializeField;
using NuvraEngine::SerializePrivateVariables;
// Public but not marked Serializable. The script classes use it, and so does PlainStruct, whose
// int field would otherwise look like that of a storable struct; compare SerializableStruct, which
// is registered with kStored.
constexpr uint32_t kScript = Vorpex::kTypeAttributePublic;
// Adds the Serializable mark for types held inside scripts, such as Item or InnerStruct. The mark
// alone doesn't settle whether a field is stored: AbstractItem, SomeCallback and UnlistedItem
// carry it too, and they stand out by being abstract, by deriving from a delegate and by belonging
// to "Unlisted.dll" instead of kTestImage.
constexpr uint32_t kStored = Vorpex::kTypeAttributePublic | Vorpex::kTypeAttributeSerializable;

VORPEX_BEGIN_CLASS(FakeRectOffset, "NuvraEngine", "RectOffset", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_Ptr, kFieldPrivate)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(FakeGUIStyle, "NuvraEngine", "GUIStyle", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_Ptr, kFieldPrivate)
    VORPEX_METHOD_EX("InternalOnAfterDeserialize", &Self::InternalOnAfterDeserialize, kMethodPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ListBase, "Tests", "ListBase", kTestImage, kScript)
    VORPEX_FIELD(m_Base, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(ListDerived, "Tests", "ListDerived", kTestImage, kScript)
    VORPEX_FIELD(m_First, kFieldPublic)
    VORPEX_FIELD(m_Second, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(DirectScriptable, "Tests", "DirectScriptable", kTestImage, kScript)
    VORPEX_FIELD(m_Own, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(CallbackChild, "Tests", "CallbackChild", kTestImage, kStored)
    VORPEX_FIELD(m_Value, kFieldPublic)
    VORPEX_IMPLEMENTS(NuvraEngine::ISerializationCallbackReceiver)
    VORPEX_METHOD(OnBeforeSerialize)
    VORPEX_METHOD(OnAfterDeserialize)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(CallbackScript, "Tests", "CallbackScript", kTestImage, kScript)
    VORPEX_FIELD(m_Value, kFieldPublic)
    VORPEX_FIELD(m_Child, kFieldPublic)
    VORPEX_IMPLEMENTS(NuvraEngine::ISerializationCallbackReceiver)
    VORPEX_METHOD(OnBeforeSerialize)
    VORPEX_METHOD(OnAfterDeserialize)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Chain9, "Tests", "Chain9", kTestImage, kStored)
    VORPEX_FIELD(m_Leaf, kFieldPublic)
VORPEX_END_CLASS()
#define NUVRA_CHAIN(Name)                                                                                 \
    VORPEX_BEGIN_CLASS(Name, "Tests", #Name, kTestImage, kStored)                                          \
        VORPEX_FIELD(m_Next, kFieldPublic)                                                                 \
    VORPEX_END_CLASS()
NUVRA_CHAIN(Chain8)
NUVRA_CHAIN(Chain7)
NUVRA_CHAIN(Chain6)
NUVRA_CHAIN(Chain5)
NUVRA_CHAIN(Chain4)
NUVRA_CHAIN(Chain3)
NUVRA_CHAIN(Chain2)
NUVRA_CHAIN(Chain1)
#undef NUVRA_CHAIN
VORPEX_BEGIN_CLASS(DepthScript, "Tests", "DepthScript", kTestImage, kScript)
    VORPEX_FIELD(m_Chain, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(RaceScript, "Tests", "RaceScript", kTestImage, kScript)
    VORPEX_FIELD(m_Number, kFieldPublic)
    VORPEX_FIELD(m_Text, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(SerializableStruct, "Tests", "SerializableStruct", kTestImage, kStored)
    VORPEX_FIELD(m_A, kFieldPublic)
    VORPEX_FIELD(m_B, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_VALUE_TYPE(PlainStruct, "Tests", "PlainStruct", kTestImage, kScript)
    VORPEX_FIELD(m_A, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(AbstractItem, "Tests", "AbstractItem", kTestImage, kStored)
    VORPEX_FIELD(m_A, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_INTERFACE(IThing, "Tests", "IThing", kTestImage)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(UnlistedItem, "Tests", "UnlistedItem", "Unlisted.dll", kStored)
    VORPEX_FIELD(m_A, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(SomeCallback, "Tests", "SomeCallback", kTestImage, kStored)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Classified, "Tests", "Classified", kTestImage, kScript)
    VORPEX_FIELD(m_Public, kFieldPublic)
    VORPEX_FIELD(m_PrivateMarked, kFieldPrivate, SerializeField)
    VORPEX_FIELD(m_Private, kFieldPrivate)
    VORPEX_FIELD(m_ReadOnly, kFieldPublic | kFieldInitOnly)
    VORPEX_FIELD(m_NotSerialized, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(m_Delegate, kFieldPublic)
    VORPEX_FIELD(m_Event, kFieldPrivate, SerializeField)
    VORPEX_FIELD(m_Bool, kFieldPublic)
    VORPEX_FIELD(m_Char, kFieldPublic)
    VORPEX_FIELD(m_Bools, kFieldPublic)
    VORPEX_FIELD(m_Chars, kFieldPublic)
    VORPEX_FIELD(m_IntEnum, kFieldPublic)
    VORPEX_FIELD(m_ByteEnum, kFieldPublic)
    VORPEX_FIELD(m_LongEnum, kFieldPublic)
    VORPEX_FIELD(m_List, kFieldPublic)
    VORPEX_FIELD(m_Array, kFieldPublic)
    VORPEX_FIELD(m_Jagged, kFieldPublic)
    VORPEX_FIELD(m_ListOfLists, kFieldPublic)
    VORPEX_FIELD(m_Struct, kFieldPublic)
    VORPEX_FIELD(m_Plain, kFieldPublic)
    VORPEX_FIELD(m_Abstract, kFieldPublic)
    VORPEX_FIELD(m_Interface, kFieldPublic)
    VORPEX_FIELD(m_CoreClass, kFieldPublic)
    VORPEX_FIELD(m_Unlisted, kFieldPublic)
    VORPEX_FIELD(m_Vector, kFieldPrivate, SerializeField, NuvraEngine::HideInInspector)
    VORPEX_FIELD(m_Behaviour, kFieldPublic)
    builder.AddField("s_Static", &Classified::s_Static, kFieldPublic);
    // The statics go through the builder under explicit names, so they appear among the class's
    // fields next to the instance ones. They differ in one flag: s_Static is an ordinary static
    // variable, while kConstant carries kFieldLiteral and stands for the compile-time value 3.
    builder.AddField("kConstant", &Classified::kConstant, kFieldPublic | kFieldLiteral);
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(PrivateVariables, "Tests", "PrivateVariables", kTestImage, kScript)
    VORPEX_FIELD(m_Hidden, kFieldPrivate)
    VORPEX_CLASS_ATTRIBUTES(SerializePrivateVariables)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Node, "Tests", "Node", kTestImage, kStored)
    VORPEX_FIELD(m_Next, kFieldPublic)
    VORPEX_FIELD(m_Value, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(SelfScript, "Tests", "SelfScript", kTestImage, kScript)
    VORPEX_FIELD(m_Self, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Golden, "Tests", "Golden", kTestImage, kScript)
    VORPEX_FIELD(m_Flag, kFieldPublic)
    VORPEX_FIELD(m_Int, kFieldPublic)
    VORPEX_FIELD(m_Short, kFieldPublic)
    VORPEX_FIELD(m_Text, kFieldPublic)
    VORPEX_FIELD(m_Float, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(ReadOrder, "Tests", "ReadOrder", kTestImage, kScript)
    VORPEX_FIELD(m_Byte, kFieldPublic)
    VORPEX_FIELD(m_Int, kFieldPublic)
    VORPEX_FIELD(m_Short, kFieldPublic)
    VORPEX_FIELD(m_Text, kFieldPublic)
    VORPEX_FIELD(m_Last, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Arrays, "Tests", "Arrays", kTestImage, kScript)
    VORPEX_FIELD(m_Ints, kFieldPublic)
    VORPEX_FIELD(m_Bytes, kFieldPublic)
    VORPEX_FIELD(m_After, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(ListHolder, "Tests", "ListHolder", kTestImage, kScript)
    VORPEX_FIELD(m_List, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(MatrixHolder, "Tests", "MatrixHolder", kTestImage, kScript)
    VORPEX_FIELD(m_Matrix, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(TextureRef, "Tests", "TextureRef", kTestImage, kScript)
    VORPEX_FIELD(m_Ref, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(RigidbodyRef, "Tests", "RigidbodyRef", kTestImage, kScript)
    VORPEX_FIELD(m_Ref, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Item, "Tests", "Item", kTestImage, kStored)
    VORPEX_FIELD(m_Value, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(RaisingItem, "Tests", "RaisingItem", kTestImage, kStored)
    VORPEX_FIELD(m_Value, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(RaisingHolder, "Tests", "RaisingHolder", kTestImage, kScript)
    VORPEX_FIELD(m_Item, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(ItemHolder, "Tests", "ItemHolder", kTestImage, kScript)
    VORPEX_FIELD(m_Item, kFieldPublic)
    VORPEX_FIELD(m_Items, kFieldPublic)
    VORPEX_FIELD(m_After, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_VALUE_TYPE(InnerStruct, "Tests", "InnerStruct", kTestImage, kStored)
    VORPEX_FIELD(m_X, kFieldPublic)
    VORPEX_FIELD(m_Y, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_VALUE_TYPE(OuterStruct, "Tests", "OuterStruct", kTestImage, kStored)
    VORPEX_FIELD(m_A, kFieldPublic)
    VORPEX_FIELD(m_Inner, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(StructHolder, "Tests", "StructHolder", kTestImage, kScript)
    VORPEX_FIELD(m_Before, kFieldPublic)
    VORPEX_FIELD(m_Outer, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(ValueObjects, "Tests", "ValueObjects", kTestImage, kScript)
    VORPEX_FIELD(m_Curve, kFieldPublic)
    VORPEX_FIELD(m_Style, kFieldPublic)
    VORPEX_FIELD(m_Styles, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(StringArray, "Tests", "StringArray", kTestImage, kScript)
    VORPEX_FIELD(m_Strings, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AllKinds, "Tests", "AllKinds", kTestImage, kScript)
    VORPEX_FIELD(m_Bool, kFieldPublic)
    VORPEX_FIELD(m_SByte, kFieldPublic)
    VORPEX_FIELD(m_Byte, kFieldPublic)
    VORPEX_FIELD(m_Short, kFieldPublic)
    VORPEX_FIELD(m_UShort, kFieldPublic)
    VORPEX_FIELD(m_Char, kFieldPublic)
    VORPEX_FIELD(m_Int, kFieldPublic)
    VORPEX_FIELD(m_UInt, kFieldPublic)
    VORPEX_FIELD(m_Long, kFieldPublic)
    VORPEX_FIELD(m_ULong, kFieldPublic)
    VORPEX_FIELD(m_Float, kFieldPublic)
    VORPEX_FIELD(m_Double, kFieldPublic)
    VORPEX_FIELD(m_String, kFieldPublic)
    VORPEX_FIELD(m_Vector2, kFieldPublic)
    VORPEX_FIELD(m_Vector3, kFieldPublic)
    VORPEX_FIELD(m_Vector4, kFieldPublic)
    VORPEX_FIELD(m_Rect, kFieldPublic)
    VORPEX_FIELD(m_Quaternion, kFieldPublic)
    VORPEX_FIELD(m_Matrix, kFieldPublic)
    VORPEX_FIELD(m_Bounds, kFieldPublic)
    VORPEX_FIELD(m_Color, kFieldPublic)
    VORPEX_FIELD(m_Color32, kFieldPublic)
    VORPEX_FIELD(m_LayerMask, kFieldPublic)
    VORPEX_FIELD(m_IntEnum, kFieldPublic)
    VORPEX_FIELD(m_ByteEnum, kFieldPublic)
    VORPEX_FIELD(m_Curve, kFieldPublic)
    VORPEX_FIELD(m_Gradient, kFieldPublic)
    VORPEX_FIELD(m_Offset, kFieldPublic)
    VORPEX_FIELD(m_Style, kFieldPublic)
    VORPEX_FIELD(m_Texture, kFieldPublic)
    VORPEX_FIELD(m_Struct, kFieldPublic)
    VORPEX_FIELD(m_Item, kFieldPublic)
    VORPEX_FIELD(m_Ints, kFieldPublic)
    VORPEX_FIELD(m_Floats, kFieldPublic)
    VORPEX_FIELD(m_Bools, kFieldPublic)
    VORPEX_FIELD(m_Strings, kFieldPublic)
    VORPEX_FIELD(m_Vectors, kFieldPublic)
    VORPEX_FIELD(m_Matrices, kFieldPublic)
    VORPEX_FIELD(m_Textures, kFieldPublic)
    VORPEX_FIELD(m_Offsets, kFieldPublic)
    VORPEX_FIELD(m_Items, kFieldPublic)
    VORPEX_FIELD(m_Structs, kFieldPublic)
VORPEX_END_CLASS()
} // namespace Nuvra::ScriptingTests::FieldTests
