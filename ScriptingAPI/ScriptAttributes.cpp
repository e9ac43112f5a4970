/*
 * Fills in the engine's attribute objects and describes their classes to the scripting runtime.
 * Each Construct runs its direct base's constructor and then stores its arguments unchecked, with
 * the integer form of ReturnTypeRuleAttribute turning its number into text first.
 * DefaultParameterValueAttribute also compares and hashes by the value it holds, using the two
 * helpers at the top. Below them, registration tables name the fields and methods of each class,
 * and RegisterScriptAttributeClasses touches every one of those classes in turn.
 */
#include "ScriptingAPI/ScriptAttributes.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstring>
#include <string>

namespace NuvraEngine
{
namespace
{
// Compares code units exactly, so case matters. The lengths are tested first, which keeps memcmp
// inside both buffers: "ab" and "abc" stop at 2 against 3. Two empty strings compare zero bytes
// and are equal. Neither pointer may be null.
bool SameText(const System::String* a, const System::String* b)
{
    return a->GetLength() == b->GetLength() &&
           std::memcmp(a->GetChars(), b->GetChars(), sizeof(char16_t) * static_cast<size_t>(a->GetLength())) == 0;
}

// The root object's hash: its identity (the heap never moves objects).
int32_t IdentityHash(const System::Object* object)
{
    // Drops the lowest four address bits and folds the bits above the next 32 back in. For
    // 0x7F1234567890 the first part is 0x23456789 and the second 0x7F1, which gives 0x23456078.
    // The shift by 36 needs a 64-bit uintptr_t. The number holds for the object's life only
    // because its address does not change.
    uintptr_t address = reinterpret_cast<uintptr_t>(object);
    return static_cast<int32_t>(static_cast<uint32_t>(address >> 4) ^ static_cast<uint32_t>(address >> 36));
}
} // namespace

void RequiredComponentsAttribute::Construct(System::Type* requiredComponent)
{
    System::Attribute::ManagedConstructor();
    // Just the first of the three type fields is written; this constructor takes one required
    // component and leaves the other two alone.
    m_FirstType = requiredComponent;
}

void ComponentMenuPathAttribute::Construct(System::String* menuPath)
{
    System::Attribute::ManagedConstructor();
    m_MenuPath = menuPath;
    // The constructor takes no order, so every attribute built through it starts at 0.
    m_Order = 0;
}

void ContextMenuItemAttribute::Construct(System::String* itemName)
{
    System::Attribute::ManagedConstructor();
    m_ItemName = itemName;
}

void InspectorHeaderAttribute::Construct(System::String* header)
{
    // The call names the direct base, InspectorPropertyAttribute, not the root attribute class. If
    // a class is given another base, this line has to change with it, or the base in between is
    // skipped.
    InspectorPropertyAttribute::ManagedConstructor();
    m_Header = header;
}

void InspectorTooltipAttribute::Construct(System::String* tooltip)
{
    InspectorPropertyAttribute::ManagedConstructor();
    m_Tooltip = tooltip;
}

void InspectorSpaceAttribute::Construct(float height)
{
    System::Attribute::ManagedConstructor();
    m_Height = height;
}

void InspectorRangeAttribute::Construct(float min, float max)
{
    System::Attribute::ManagedConstructor();
    // The bounds are kept as given, neither compared nor swapped: Construct(0, 10) leaves 0 in
    // m_Min and 10 in m_Max, so the argument order carries the meaning.
    m_Min = min;
    m_Max = max;
}

void InspectorMultilineAttribute::Construct(int32_t lines)
{
    InspectorPropertyAttribute::ManagedConstructor();
    m_Lines = lines;
}

void Serialization::FormerlySerializedAsAttribute::Construct(System::String* formerName)
{
    System::Attribute::ManagedConstructor();
    m_FormerName = formerName;
}

void Internal::DefaultParameterValueAttribute::Construct(System::String* value)
{
    System::Attribute::ManagedConstructor();
    // The argument is a string but the field is a plain object reference, which is why Equals and
    // GetHashCode test the class before casting it back.
    m_Value = value;
}

bool Internal::DefaultParameterValueAttribute::Equals(System::Object* other)
{
    // The null test must come first, because the class is read through the pointer. The class test
    // is what makes the cast below valid; without it m_Value would be read from an unrelated
    // object.
    if (other == nullptr || !other->GetScriptingClass()->DerivesFrom(VorpexClass()))
        return false;
    System::Object* otherValue = static_cast<DefaultParameterValueAttribute*>(other)->m_Value;
    // Null is settled on both sides before the class of either value is asked for. A null here
    // equals just another null, so null and an empty string differ.
    if (m_Value == nullptr)
        return otherValue == nullptr;
    if (otherValue == nullptr)
        return false;
    // The value is the constructor's text: a string equals a string of the
    // same characters; any other object only itself.
    Nuvra::Vorpex::ScriptingClass* stringClass = System::String::VorpexClass();
    // Both values must be strings before either is cast. Two separate strings holding "1" are
    // therefore equal, while a string and an object of another class fall through to the reference
    // comparison.
    if (m_Value->GetScriptingClass() == stringClass && otherValue->GetScriptingClass() == stringClass)
        return SameText(static_cast<System::String*>(m_Value), static_cast<System::String*>(otherValue));
    return m_Value == otherValue;
}

int32_t Internal::DefaultParameterValueAttribute::GetHashCode()
{
    if (m_Value == nullptr)
        return IdentityHash(this);
    // The choice follows Equals: a string value is hashed as a string, while any other object is
    // hashed by its own address, so two attributes that share one such object get the same number.
    // A change to how Equals compares values has to be made here too.
    if (m_Value->GetScriptingClass() == System::String::VorpexClass())
        return Nuvra::Vorpex::StringHashCode(static_cast<System::String*>(m_Value));
    return IdentityHash(m_Value);
}
} // namespace NuvraEngine

namespace NuvraEngineSupport
{
void ReturnTypeRuleAttribute::Construct(int32_t rule)
{
    System::Attribute::ManagedConstructor();
    // The number becomes decimal text, so 3 is stored as "3" and ToString returns that. The
    // temporary std::string lives until the end of this statement, which covers the NewString call
    // that reads its characters.
    m_RuleText = Nuvra::Vorpex::NewString(std::to_string(rule).c_str());
}

void ReturnTypeRuleAttribute::Construct(System::String* rule)
{
    System::Attribute::ManagedConstructor();
    // The text is kept as passed, with no check that it is a number; a null stays null and
    // ToString returns it.
    m_RuleText = rule;
}

using NuvraEngine::kEngineImageName;

VORPEX_BEGIN_CLASS(ReturnTypeRuleAttribute, "NuvraEngineSupport", "ReturnTypeRuleAttribute", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_RuleText, kFieldPrivate)
    VORPEX_METHOD_EX("ToString", &Self::ToString, kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()
} // namespace NuvraEngineSupport

namespace NuvraEngine
{
// Describes a public sealed class with no fields or methods, since for a marker its presence is
// the whole message. An attribute that gains a field needs a full table of its own instead. The
// macro is undefined after its last use, so it does not leak into later code.
#define NUVRA_MARKER_CLASS(Cpp, nameSpace, name)                                                           \
    VORPEX_BEGIN_CLASS(Cpp, nameSpace, name, kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed) \
    VORPEX_END_CLASS()

// Each table lists the fields its class declares, so a field added in the class needs a line here
// as well. Classes that others derive from, such as InspectorPropertyAttribute, leave out the
// sealed flag.
VORPEX_BEGIN_CLASS(RequiredComponentsAttribute, "NuvraEngine", "RequiredComponentsAttribute", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_FirstType, kFieldPrivate)
    VORPEX_FIELD(m_SecondType, kFieldPrivate)
    VORPEX_FIELD(m_ThirdType, kFieldPrivate)
VORPEX_END_CLASS()

NUVRA_MARKER_CLASS(OnePerGameObjectAttribute, "NuvraEngine", "OnePerGameObjectAttribute")
NUVRA_MARKER_CLASS(RunInEditModeAttribute, "NuvraEngine", "RunInEditModeAttribute")

VORPEX_BEGIN_CLASS(ComponentMenuPathAttribute, "NuvraEngine", "ComponentMenuPathAttribute", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_MenuPath, kFieldPrivate)
    VORPEX_FIELD(m_Order, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ContextMenuItemAttribute, "NuvraEngine", "ContextMenuItemAttribute", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_ItemName, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(InspectorPropertyAttribute, "NuvraEngine", "InspectorPropertyAttribute", kEngineImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(InspectorHeaderAttribute, "NuvraEngine", "InspectorHeaderAttribute", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(m_Header, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(InspectorTooltipAttribute, "NuvraEngine", "InspectorTooltipAttribute", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(m_Tooltip, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(InspectorSpaceAttribute, "NuvraEngine", "InspectorSpaceAttribute", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(m_Height, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(InspectorRangeAttribute, "NuvraEngine", "InspectorRangeAttribute", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(m_Min, kFieldPrivate)
    VORPEX_FIELD(m_Max, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(InspectorMultilineAttribute, "NuvraEngine", "InspectorMultilineAttribute", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(m_Lines, kFieldPrivate)
VORPEX_END_CLASS()

NUVRA_MARKER_CLASS(HideInInspector, "NuvraEngine", "HideInInspector")
NUVRA_MARKER_CLASS(SerializeField, "NuvraEngine", "SerializeField")
NUVRA_MARKER_CLASS(SerializePrivateVariables, "NuvraEngine", "SerializePrivateVariables")
NUVRA_MARKER_CLASS(ImageEffectOpaque, "NuvraEngine", "ImageEffectOpaque")
NUVRA_MARKER_CLASS(ImageEffectTransformsToLDR, "NuvraEngine", "ImageEffectTransformsToLDR")
NUVRA_MARKER_CLASS(AssemblyIsEditorAssembly, "NuvraEngine", "AssemblyIsEditorAssembly")
NUVRA_MARKER_CLASS(InternalCallWrapperAttribute, "NuvraEngine", "InternalCallWrapperAttribute")
NUVRA_MARKER_CLASS(EngineMarkerAttribute, "NuvraEngine", "EngineMarkerAttribute")
NUVRA_MARKER_CLASS(EngineSecondaryMarkerAttribute, "NuvraEngine", "EngineSecondaryMarkerAttribute")
NUVRA_MARKER_CLASS(ParameterMarkerAttribute, "NuvraEngine", "ParameterMarkerAttribute")

VORPEX_BEGIN_CLASS(VorpexStructAlignmentAttribute, "NuvraEngine", "VorpexStructAlignmentAttribute", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Alignment, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(StartupMethodAttribute, "NuvraEngine", "StartupMethodAttribute", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_LoadTiming, kFieldPrivate)
    VORPEX_METHOD_EX("get_loadTiming", &Self::get_loadTiming, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Serialization::FormerlySerializedAsAttribute, "NuvraEngine.Serialization",
                   "FormerlySerializedAsAttribute", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_FormerName, kFieldPrivate)
    VORPEX_METHOD_EX("get_formerName", &Self::get_formerName, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Internal::DefaultParameterValueAttribute, "NuvraEngine.Internal", "DefaultParameterValueAttribute",
                   kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Value, kFieldPrivate)
    VORPEX_METHOD_EX("get_Value", &Self::get_Value, kMethodPublic)
    VORPEX_METHOD_EX("Equals", &Self::Equals, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetHashCode", &Self::GetHashCode, kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()

NUVRA_MARKER_CLASS(Internal::HiddenFromDocsAttribute, "NuvraEngine.Internal", "HiddenFromDocsAttribute")
#undef NUVRA_MARKER_CLASS

void RegisterScriptAttributeClasses()
{
    // The returned class is dropped, so these calls are made for their effect alone. A new
    // attribute class needs its table above and a call here to be included in this pass.
    RequiredComponentsAttribute::VorpexClass();
    OnePerGameObjectAttribute::VorpexClass();
    RunInEditModeAttribute::VorpexClass();
    ComponentMenuPathAttribute::VorpexClass();
    ContextMenuItemAttribute::VorpexClass();
    // This base is touched before the header, tooltip and multiline attributes that derive from
    // it.
    InspectorPropertyAttribute::VorpexClass();
    InspectorHeaderAttribute::VorpexClass();
    InspectorTooltipAttribute::VorpexClass();
    InspectorSpaceAttribute::VorpexClass();
    InspectorRangeAttribute::VorpexClass();
    InspectorMultilineAttribute::VorpexClass();
    HideInInspector::VorpexClass();
    SerializeField::VorpexClass();
    SerializePrivateVariables::VorpexClass();
    ImageEffectOpaque::VorpexClass();
    ImageEffectTransformsToLDR::VorpexClass();
    AssemblyIsEditorAssembly::VorpexClass();
    InternalCallWrapperAttribute::VorpexClass();
    EngineMarkerAttribute::VorpexClass();
    EngineSecondaryMarkerAttribute::VorpexClass();
    ParameterMarkerAttribute::VorpexClass();
    VorpexStructAlignmentAttribute::VorpexClass();
    StartupMethodAttribute::VorpexClass();
    Serialization::FormerlySerializedAsAttribute::VorpexClass();
    Internal::DefaultParameterValueAttribute::VorpexClass();
    Internal::HiddenFromDocsAttribute::VorpexClass();
    // This class lives in a sibling namespace, so its name has to be qualified from here.
    NuvraEngineSupport::ReturnTypeRuleAttribute::VorpexClass();
}
} // namespace NuvraEngine
