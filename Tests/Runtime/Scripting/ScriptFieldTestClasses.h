/*
 * Declares managed classes in C++ form whose fields between them cover the kinds, nestings and
 * changes that script field transfer has to handle. A script class holds the fields; the items,
 * structs, lists and references in it supply nested data, and plain fields placed after
 * variable-length ones show whether a read stopped at the right byte. Callbacks append to one
 * shared event list, and the pairs ending in Old and New describe a script before and after an
 * edit. Values stand in the stream in declaration order, as the hand-built bytes for SwappedFields
 * show, so moving a field changes the format.
 */
#pragma once
// Script classes for the script field transfer tests, the stand-in managed
// RectOffset and GUIStyle classes (each owning its native record) and a GUI
// module that names the stand-in style class.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Gradient.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::ScriptingTests::FieldTests
{
using NuvraEngine::ScriptBehaviour;
template <class T> using Array = System::ArrayOf<T>;
template <class T> using List = System::Collections::Generic::List<T>;

// ------------------------------------------------------ engine value stand-ins

class FakeRectOffset : public System::Object
{
    VORPEX_CLASS(FakeRectOffset, System::Object)
    void ManagedConstructor() override;
    void Finalize();
    // Valid between ManagedConstructor and Finalize. m_Ptr isn't checked, so a call after Finalize
    // dereferences null.
    RectOffset& Native() { return *static_cast<RectOffset*>(m_Ptr); }
    void* m_Ptr;
};

class FakeGUIStyle : public System::Object
{
    VORPEX_CLASS(FakeGUIStyle, System::Object)
    void ManagedConstructor() override;
    void Finalize();
    // Counts the call and leaves the style's data alone; the registration exposes it under its
    // string name.
    void InternalOnAfterDeserialize() { ++s_AfterDeserializeCalls; }
    GUIStyle& Native() { return *static_cast<GUIStyle*>(m_Ptr); }
    void* m_Ptr;
    static int s_AfterDeserializeCalls;
};

class FakeGUIModule final : public IMGUIModule
{
public:
    void ClearDevelopmentConsole() override {}
    Vorpex::ScriptingClass* GetGUIStyleClass() override { return FakeGUIStyle::VorpexClass(); }
};

// ---------------------------------------------------------------- lists

class ListBase : public ScriptBehaviour
{
    VORPEX_CLASS(ListBase, ScriptBehaviour)
    int32_t m_Base;
};
class ListDerived : public ListBase
{
    // Inherits m_Base, so one instance has fields at two levels of the class hierarchy.
    VORPEX_CLASS(ListDerived, ListBase)
    int32_t m_First;
    int32_t m_Second;
};
class DirectScriptable : public NuvraEngine::ScriptableObject
{
    // Derives from ScriptableObject and not ScriptBehaviour, so its own field sits on a different
    // engine base from the other scripts.
    VORPEX_CLASS(DirectScriptable, NuvraEngine::ScriptableObject)
    int32_t m_Own;
};

// What the callbacks saw, in order.
extern std::vector<std::string> s_CallbackEvents;

class CallbackChild : public System::Object, public NuvraEngine::ISerializationCallbackReceiver
{
    VORPEX_CLASS(CallbackChild, System::Object)
    void OnBeforeSerialize() override { s_CallbackEvents.push_back("child before"); }
    // The value goes into the text, so a callback that runs before m_Value is read logs a stale
    // number and not the stored one.
    void OnAfterDeserialize() override { s_CallbackEvents.push_back("child after " + std::to_string(m_Value)); }
    int32_t m_Value;
};
class CallbackScript : public ScriptBehaviour, public NuvraEngine::ISerializationCallbackReceiver
{
    VORPEX_CLASS(CallbackScript, ScriptBehaviour)
    // The field value is set here, so bytes showing 42 prove the call came first.
    void OnBeforeSerialize() override
    {
        s_CallbackEvents.push_back("parent before");
        m_Value = 42;
    }
    // After a round trip this logs "parent after 42", since OnBeforeSerialize put 42 in the field
    // whatever it held before.
    void OnAfterDeserialize() override { s_CallbackEvents.push_back("parent after " + std::to_string(m_Value)); }
    int32_t m_Value;
    CallbackChild* m_Child;
};

// Nine nested serializable classes; the script's field is depth 0.
class Chain9 : public System::Object
{
    // Counting from the script, m_Chain is depth 0, Chain1's m_Next is depth 1, Chain8's m_Next is
    // depth 8 and m_Leaf is depth 9, so a smaller nesting limit cuts the chain before the leaf.
    VORPEX_CLASS(Chain9, System::Object)
    int32_t m_Leaf;
};
// Defines a class whose one field points to the next class in the chain. The uses below go from
// the innermost class outwards, because Next has to be declared already.
#define NUVRA_CHAIN(Name, Next)                                                                           \
    class Name : public System::Object                                                                     \
    {                                                                                                      \
        VORPEX_CLASS(Name, System::Object)                                                                 \
        Next* m_Next;                                                                                      \
    };
NUVRA_CHAIN(Chain8, Chain9)
NUVRA_CHAIN(Chain7, Chain8)
NUVRA_CHAIN(Chain6, Chain7)
NUVRA_CHAIN(Chain5, Chain6)
NUVRA_CHAIN(Chain4, Chain5)
NUVRA_CHAIN(Chain3, Chain4)
NUVRA_CHAIN(Chain2, Chain3)
NUVRA_CHAIN(Chain1, Chain2)
#undef NUVRA_CHAIN
class DepthScript : public ScriptBehaviour
{
    VORPEX_CLASS(DepthScript, ScriptBehaviour)
    Chain1* m_Chain;
};

class RaceScript : public ScriptBehaviour
{
    VORPEX_CLASS(RaceScript, ScriptBehaviour)
    int32_t m_Number;
    System::String* m_Text;
};

// ------------------------------------------------------------ classification

enum class IntEnum : int32_t { kA, kB };
// The enums differ in underlying width: one byte here, four for IntEnum and eight for LongEnum.
// Code that treats enums as plain ints would misread two of them.
enum class ByteEnum : uint8_t { kA, kB };
enum class LongEnum : int64_t { kA, kB };
VORPEX_ENUM(IntEnum, "Tests", "IntEnum", kTestImage)
VORPEX_ENUM(ByteEnum, "Tests", "ByteEnum", kTestImage)
VORPEX_ENUM(LongEnum, "Tests", "LongEnum", kTestImage)

struct SerializableStruct
{
    VORPEX_VALUE_TYPE(SerializableStruct)
    int32_t m_A;
    int32_t m_B;
};
struct PlainStruct
{
    VORPEX_VALUE_TYPE(PlainStruct)
    int32_t m_A;
};
class AbstractItem : public System::Object
{
    // The pure virtual Use means that no instance of this exact type can be created to fill a
    // field.
    VORPEX_CLASS(AbstractItem, System::Object)
    virtual void Use() = 0;
    int32_t m_A;
};
class IThing
{
    VORPEX_INTERFACE(IThing)
protected:
    // Protected and non-virtual, so outside code can't delete an object through an IThing pointer.
    ~IThing() = default;
};
// Serializable, but from an image no script assembly lists.
class UnlistedItem : public System::Object
{
    VORPEX_CLASS(UnlistedItem, System::Object)
    int32_t m_A;
};
class SomeCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(SomeCallback, System::MulticastDelegate)
};

// A table of cases for deciding which fields are stored. Many neighbours differ in one respect,
// such as access, attribute, element type or nesting, so a wrong decision points to the rule
// behind it. The flags and attributes sit in the registration, so a change there alters a case
// without touching this class.
class Classified : public ScriptBehaviour
{
    VORPEX_CLASS(Classified, ScriptBehaviour)
    int32_t m_Public;
    // Private like m_Private, but registered with SerializeField; the attribute is what separates
    // the two.
    int32_t m_PrivateMarked;
    int32_t m_Private;
    // Public, but registered with kFieldInitOnly, the counterpart of a C# readonly field.
    int32_t m_ReadOnly;
    int32_t m_NotSerialized;
    SomeCallback* m_Delegate;
    // Private with SerializeField, where m_Delegate is public: the same delegate type reached by
    // both routes.
    SomeCallback* m_Event;
    bool m_Bool;
    char16_t m_Char;
    Array<bool>* m_Bools;
    Array<char16_t>* m_Chars;
    IntEnum m_IntEnum;
    ByteEnum m_ByteEnum;
    LongEnum m_LongEnum;
    List<int32_t>* m_List;
    Array<int32_t>* m_Array;
    // An array of arrays and, below it, a list of lists: the containers are nested one level
    // deeper than in m_Array and m_List.
    Array<Array<int32_t>*>* m_Jagged;
    List<List<int32_t>*>* m_ListOfLists;
    SerializableStruct m_Struct;
    PlainStruct m_Plain;
    AbstractItem* m_Abstract;
    IThing* m_Interface;
    System::Exception* m_CoreClass;
    UnlistedItem* m_Unlisted;
    // Private and registered with both SerializeField and HideInInspector, so hiding a field can
    // be told apart from not storing it.
    NuvraEngine::Vector3 m_Vector;
    ScriptBehaviour* m_Behaviour;
    static int32_t s_Static;
    static constexpr int32_t kConstant = 3;
};
class PrivateVariables : public ScriptBehaviour
{
    // m_Hidden is private and has no attribute of its own; SerializePrivateVariables is registered
    // on the class instead.
    VORPEX_CLASS(PrivateVariables, ScriptBehaviour)
    int32_t m_Hidden;
};
// A node holding its own type is not stored; a script holding its own type
// (an engine object) is a reference.
class Node : public System::Object
{
    VORPEX_CLASS(Node, System::Object)
    Node* m_Next;
    int32_t m_Value;
};
class SelfScript : public ScriptBehaviour
{
    VORPEX_CLASS(SelfScript, ScriptBehaviour)
    SelfScript* m_Self;
};

// ------------------------------------------------------- bytes and reading

class Golden : public ScriptBehaviour
{
    VORPEX_CLASS(Golden, ScriptBehaviour)
    bool m_Flag;
    // A one-byte field stands before this int and a two-byte one before the text, so a wrong
    // padding rule shifts what follows.
    int32_t m_Int;
    int16_t m_Short;
    System::String* m_Text;
    float m_Float;
};
class ReadOrder : public ScriptBehaviour
{
    VORPEX_CLASS(ReadOrder, ScriptBehaviour)
    uint8_t m_Byte;
    int32_t m_Int;
    int16_t m_Short;
    System::String* m_Text;
    // Comes after a string, so an error in the string's length or padding shows up here.
    int32_t m_Last;
};
class Arrays : public ScriptBehaviour
{
    VORPEX_CLASS(Arrays, ScriptBehaviour)
    Array<int32_t>* m_Ints;
    Array<uint8_t>* m_Bytes;
    int32_t m_After;
};
class ListHolder : public ScriptBehaviour
{
    VORPEX_CLASS(ListHolder, ScriptBehaviour)
    List<int32_t>* m_List;
};
class MatrixHolder : public ScriptBehaviour
{
    VORPEX_CLASS(MatrixHolder, ScriptBehaviour)
    NuvraEngine::Matrix4x4 m_Matrix;
};
class TextureRef : public ScriptBehaviour
{
    VORPEX_CLASS(TextureRef, ScriptBehaviour)
    ManagedTexture2D* m_Ref;
};
class RigidbodyRef : public ScriptBehaviour
{
    // The field's type is ManagedParticleSystem, so that is the type a reference has to match
    // here.
    VORPEX_CLASS(RigidbodyRef, ScriptBehaviour)
    ManagedParticleSystem* m_Ref;
};
class ScriptableRef : public ScriptBehaviour
{
    VORPEX_CLASS(ScriptableRef, ScriptBehaviour)
    DirectScriptable* m_Ref;
};

// A serializable class whose constructor sets a default.
class Item : public System::Object
{
    VORPEX_CLASS(Item, System::Object)
    void ManagedConstructor() override
    {
        System::Object::ManagedConstructor();
        // The non-zero default tells an item whose constructor ran from zeroed memory.
        m_Value = 7;
    }
    int32_t m_Value;
};
// A constructor that raises after setting its field.
class RaisingItem : public System::Object
{
    VORPEX_CLASS(RaisingItem, System::Object)
    void ManagedConstructor() override;
    int32_t m_Value;
};
class RaisingHolder : public ScriptBehaviour
{
    VORPEX_CLASS(RaisingHolder, ScriptBehaviour)
    RaisingItem* m_Item;
};
class ItemHolder : public ScriptBehaviour
{
    VORPEX_CLASS(ItemHolder, ScriptBehaviour)
    Item* m_Item;
    Array<Item*>* m_Items;
    int32_t m_After;
};
struct InnerStruct
{
    VORPEX_VALUE_TYPE(InnerStruct)
    int32_t m_X;
    int32_t m_Y;
};
struct OuterStruct
{
    VORPEX_VALUE_TYPE(OuterStruct)
    int32_t m_A;
    // Held by value, so a StructHolder carries four ints in a row: m_Before, m_A, m_X and m_Y.
    InnerStruct m_Inner;
};
class StructHolder : public ScriptBehaviour
{
    VORPEX_CLASS(StructHolder, ScriptBehaviour)
    int32_t m_Before;
    OuterStruct m_Outer;
};
class ValueObjects : public ScriptBehaviour
{
    VORPEX_CLASS(ValueObjects, ScriptBehaviour)
    NuvraEngine::AnimationCurve* m_Curve;
    FakeGUIStyle* m_Style;
    // Styles appear alone and in an array; each constructed element owns a native record of its
    // own.
    Array<FakeGUIStyle*>* m_Styles;
};
class StringArray : public ScriptBehaviour
{
    VORPEX_CLASS(StringArray, ScriptBehaviour)
    Array<System::String*>* m_Strings;
};

// Every field kind.
class AllKinds : public ScriptBehaviour
{
    VORPEX_CLASS(AllKinds, ScriptBehaviour)
    bool m_Bool;
    int8_t m_SByte;
    uint8_t m_Byte;
    int16_t m_Short;
    uint16_t m_UShort;
    char16_t m_Char;
    int32_t m_Int;
    uint32_t m_UInt;
    int64_t m_Long;
    uint64_t m_ULong;
    float m_Float;
    double m_Double;
    System::String* m_String;
    NuvraEngine::Vector2 m_Vector2;
    NuvraEngine::Vector3 m_Vector3;
    NuvraEngine::Vector4 m_Vector4;
    NuvraEngine::Rect m_Rect;
    NuvraEngine::Quaternion m_Quaternion;
    NuvraEngine::Matrix4x4 m_Matrix;
    NuvraEngine::Bounds m_Bounds;
    NuvraEngine::Color m_Color;
    // Four single bytes, r, g, b and a, so byte order doesn't touch it.
    NuvraEngine::Color32 m_Color32;
    NuvraEngine::LayerMask m_LayerMask;
    IntEnum m_IntEnum;
    ByteEnum m_ByteEnum;
    NuvraEngine::AnimationCurve* m_Curve;
    NuvraEngine::Gradient* m_Gradient;
    FakeRectOffset* m_Offset;
    FakeGUIStyle* m_Style;
    ManagedTexture2D* m_Texture;
    // Held inline, a struct within a struct, whereas m_Item is a separate object behind a pointer.
    OuterStruct m_Struct;
    Item* m_Item;
    Array<int32_t>* m_Ints;
    List<float>* m_Floats;
    Array<bool>* m_Bools;
    Array<System::String*>* m_Strings;
    Array<NuvraEngine::Vector3>* m_Vectors;
    Array<NuvraEngine::Matrix4x4>* m_Matrices;
    Array<ManagedTexture2D*>* m_Textures;
    Array<FakeRectOffset*>* m_Offsets;
    Array<Item*>* m_Items;
    List<OuterStruct>* m_Structs;
};

// ------------------------------------------------- byte order, remap, trees

class SwappedFields : public ScriptBehaviour
{
    // SwappedFieldsBytes repeats this order and these widths by hand, so both have to change
    // together. The single-value test also writes straight to offsets 0, 4 and 8, which holds as
    // long as m_Int, m_Float and m_Long come first.
    VORPEX_CLASS(SwappedFields, ScriptBehaviour)
    int32_t m_Int;
    float m_Float;
    int64_t m_Long;
    NuvraEngine::Color32 m_Color32;
    // With three shorts the elements fill six bytes, which leaves two of padding before m_Vector;
    // a reader that skipped the alignment would take x from the wrong place.
    Array<int16_t>* m_Shorts;
    NuvraEngine::Vector3 m_Vector;
    System::String* m_Text;
    // With the text "abc" there are three characters and one byte of padding ahead of this field,
    // which puts it at byte 52.
    int32_t m_After;
};

class References : public ScriptBehaviour
{
    VORPEX_CLASS(References, ScriptBehaviour)
    int32_t m_Number; // never visited
    // The same reference type appears three ways: alone, in an array and in a list.
    ManagedTexture2D* m_Texture;
    Array<ManagedTexture2D*>* m_Textures;
    List<ManagedTexture2D*>* m_TextureList;
    FakeGUIStyle* m_Style;
};
class NestedReference : public System::Object
{
    VORPEX_CLASS(NestedReference, System::Object)
    ManagedTexture2D* m_Inner;
};
class NestedReferences : public ScriptBehaviour
{
    // Textures lie one object further down, so a visitor of references has to descend into
    // NestedReference, both alone and as an array element.
    VORPEX_CLASS(NestedReferences, ScriptBehaviour)
    NestedReference* m_Nested;
    Array<NestedReference*>* m_NestedArray;
};
// A callback receiver holding no reference.
class CallbackNoReferences : public ScriptBehaviour, public NuvraEngine::ISerializationCallbackReceiver
{
    VORPEX_CLASS(CallbackNoReferences, ScriptBehaviour)
    void OnBeforeSerialize() override { s_CallbackEvents.push_back("before"); }
    // Logs a fixed word without a value, so the log tells that the callback ran and in what order,
    // not what m_Value held.
    void OnAfterDeserialize() override { s_CallbackEvents.push_back("after"); }
    int32_t m_Value;
};

class NoFields : public ScriptBehaviour
{
    VORPEX_CLASS(NoFields, ScriptBehaviour)
};
class TreeScalars : public ScriptBehaviour
{
    VORPEX_CLASS(TreeScalars, ScriptBehaviour)
    bool m_Bool;
    char16_t m_Char;
    uint16_t m_UShort;
    IntEnum m_IntEnum;
    ByteEnum m_ByteEnum;
    LongEnum m_LongEnum;
    NuvraEngine::Rect m_Rect;
    NuvraEngine::Color32 m_Color32;
    NuvraEngine::LayerMask m_Mask;
    Array<NuvraEngine::Vector3>* m_Vectors;
};
class TreeOffsets : public ScriptBehaviour
{
    VORPEX_CLASS(TreeOffsets, ScriptBehaviour)
    int32_t m_Int;
    NuvraEngine::Vector3 m_Vector;
    // The length depends on the content, so the fields after it have no fixed offset in the data.
    System::String* m_Text;
    Array<int32_t>* m_Ints;
    Item* m_Item;
    InnerStruct m_Struct;
    List<Item*>* m_Items;
    ManagedTexture2D* m_Texture;
};

// The same script before and after its fields changed.
class GuidedOld : public ScriptBehaviour
{
    VORPEX_CLASS(GuidedOld, ScriptBehaviour)
    int32_t m_Removed;
    // Several fields share a name with one of another type in GuidedNew: m_Float goes from int32_t
    // to float, m_Float2 from uint64_t to float and m_Bool from int32_t to bool. m_Text and m_Ints
    // go from a number to a string and to an array, a change of kind and not just of width.
    int32_t m_Float;
    uint64_t m_Float2;
    int32_t m_Bool;
    int32_t m_Text;
    int32_t m_Ints;
    // Two components here against three in GuidedNew, so the old data has no z to offer.
    NuvraEngine::Vector2 m_Vector;
    Array<int32_t>* m_Empty;
    Array<int32_t>* m_Same;
    List<int32_t>* m_List;
};
class GuidedNew : public ScriptBehaviour, public NuvraEngine::ISerializationCallbackReceiver
{
    VORPEX_CLASS(GuidedNew, ScriptBehaviour)
    void OnBeforeSerialize() override {}
    void OnAfterDeserialize() override { s_CallbackEvents.push_back("new after"); }
    // Has no counterpart in GuidedOld, and neither do m_Absent and m_Child; m_Removed is the
    // opposite case.
    int32_t m_Added;
    float m_Float;
    float m_Float2;
    bool m_Bool;
    System::String* m_Text;
    Array<int32_t>* m_Ints;
    NuvraEngine::Vector3 m_Vector;
    Array<int32_t>* m_Empty;
    Array<int32_t>* m_Same;
    List<int32_t>* m_List;
    // An Item starts at 7 when its constructor has run, so a default-built one can be told from
    // one filled with zeros.
    Item* m_Absent;
    CallbackChild* m_Child;
};
// A serializable class that stores no fields: its array is a count alone.
class EmptyPart : public System::Object
{
    VORPEX_CLASS(EmptyPart, System::Object)
};
class NoFieldsHolder : public ScriptBehaviour
{
    VORPEX_CLASS(NoFieldsHolder, ScriptBehaviour)
    Array<EmptyPart*>* m_Parts;
    // Follows the count directly in the data. With ten parts and 77 here, the little-endian stream
    // is eight bytes: 0A 00 00 00 4D 00 00 00.
    int32_t m_After;
};

// Arrays whose element type changed since the data was written, and a list
// the old data lacks.
class WidenOld : public ScriptBehaviour
{
    VORPEX_CLASS(WidenOld, ScriptBehaviour)
    Array<uint8_t>* m_Values;
    Array<System::String*>* m_Names;
};
class WidenNew : public ScriptBehaviour
{
    // The element grows from one byte to four: three values take 3 bytes as uint8_t and 12 as
    // int32_t, so they have to be converted one by one and can't be copied as a block.
    VORPEX_CLASS(WidenNew, ScriptBehaviour)
    Array<int32_t>* m_Values;
    // An array of strings in WidenOld, so the elements differ in kind and not just in width.
    Array<int32_t>* m_Names;
    List<int32_t>* m_Missing;
};
} // namespace Nuvra::ScriptingTests::FieldTests
