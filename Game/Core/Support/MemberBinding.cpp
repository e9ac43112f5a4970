/*
 * Copies a named member of one component into a named member of another, finding both by name at
 * run time. UpdateTarget drives a pass: it reads one MemberReference with Get and writes the other
 * with SetValue, which converts through MemberConversions before storing. A reference looks its
 * member up on first use and keeps the class records found, so later passes skip the search.
 * Values travel boxed between the two sides, and the both-ways mode keeps the last one in
 * lastValue to tell which side changed.
 */
#include "Game/Core/Support/MemberBinding.h"

#include "Game/Core/Support/TextEquality.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingField.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Platform/Vorpex/ScriptingType.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::ClassOf;
using Nuvra::Vorpex::NewString;
using Nuvra::Vorpex::ScriptingClass;

constexpr const char* kHashedText = "MemberReference";
constexpr const char* kNoMemberText = " (no member)";
constexpr const char* kMemberSeparator = ".";
constexpr const char* kNullText = "null";
constexpr const char* kCannotConvert = "MemberBinding cannot convert ";
constexpr const char* kIntoMember = " into a member of type ";

// Zero means not computed yet; GetHashCode fills it on first use.
int32_t s_SharedHash = 0;

std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

ScriptingClass* VoidClass()
{
    return ClassOf<void>();
}

// The access level is a number held in the low bits of the attributes, not a set of flags, so it
// is masked out and compared whole.
bool IsPublicField(const Nuvra::Vorpex::ScriptingField* field)
{
    return field != nullptr && (field->m_Attributes & Nuvra::Vorpex::kFieldAccessMask) == Nuvra::Vorpex::kFieldPublic;
}

bool IsPublicMethod(const Nuvra::Vorpex::ScriptingMethod* method)
{
    return method != nullptr && (method->m_Attributes & 0x7) == Nuvra::Vorpex::kMethodPublic;
}

// Where a field's value lives: in the object, or in static storage.
char* FieldAddress(const Nuvra::Vorpex::ScriptingField* field, System::Object* owner)
{
    // m_Offset counts from the start of the object, header included, so it is added to the object
    // pointer itself and not to its data.
    return field->IsStatic() ? static_cast<char*>(field->m_StaticAddress)
                             : reinterpret_cast<char*>(owner) + field->m_Offset;
}

// The address of a boxed value's data, or of the reference itself.
const void* ValueAddress(ScriptingClass* type, System::Object*& value)
{
    // For a reference type the result points at the caller's own variable, which is why value
    // comes in by reference: the address of a local copy would dangle after the return.
    return type->IsValueType() ? Nuvra::Vorpex::UnboxValue(value) : static_cast<const void*>(&value);
}

// The bytes a member of this type occupies: the boxed size less the object header, or one pointer
// for a reference. A boxed int of header plus 4 bytes gives 4.
int ValueSize(ScriptingClass* type)
{
    return type->IsValueType() ? type->m_InstanceSize - Nuvra::Vorpex::kObjectHeaderSize
                               : static_cast<int>(sizeof(System::Object*));
}

// Accepts a whole decimal number and leaves value untouched on failure. strtol skips leading
// blanks, so " 7" gives 7, while "12px" fails because parsing stops at the "p".
bool ParseInt(const std::string& text, int32_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and does not clear it on success, so an old error
    // has to be wiped first.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The range test matters where long has 64 bits: 3000000000 parses there without an error but
    // does not fit an int32_t.
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed > INT32_MAX || parsed < INT32_MIN)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// Same contract as ParseInt. strtof reads the decimal point of the current C locale, and a number
// too large for a float sets errno and is refused.
bool ParseFloat(const std::string& text, float& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// The values' own equality: boxed values by class and contents, texts by
// their characters, other objects by identity.
bool ValuesEqual(System::Object* a, System::Object* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->GetScriptingClass() != b->GetScriptingClass())
        return false;
    ScriptingClass* type = a->GetScriptingClass();
    if (type == ClassOf<System::String*>())
        return TextEquals(static_cast<System::String*>(a), static_cast<System::String*>(b));
    // The comparison is by bytes, not by the type's own operator: 0.0f and -0.0f count as
    // different, and two NaNs with the same bits as equal.
    if (type->IsValueType())
        return std::memcmp(Nuvra::Vorpex::UnboxValue(a), Nuvra::Vorpex::UnboxValue(b), size_t(ValueSize(type))) == 0;
    return false;
}

// Whether a value can be stored without any change. Value types need the very same class, since
// their bytes are copied as they are; a reference may also go into a base class.
bool Assignable(ScriptingClass* to, ScriptingClass* from)
{
    if (to == from)
        return true;
    if (to == nullptr || from == nullptr || to->IsValueType() || from->IsValueType())
        return false;
    return from->IsSubclassOf(to);
}
} // namespace

namespace MemberConversions
{
// Replaces value only when a rule had to build a new object; on failure it is left as it was. The
// order matters: the assignable test comes first, so a text bound for a text member passes through
// without being formatted.
bool Convert(System::Object*& value, ScriptingClass* from, ScriptingClass* to)
{
    if (Assignable(to, from))
        return true;
    if (to == ClassOf<System::String*>())
    {
        // A null gets here only when from differs from the text class; with equal classes the test
        // above has already let it through as null.
        value = value != nullptr ? NewString(NuvraEngine::FormatArgument(value, nullptr).c_str()) : NewString(kNullText);
        return true;
    }
    // The remaining rules read the boxed contents, so they need an object.
    if (value == nullptr)
        return false;
    if (to == ClassOf<int32_t>())
    {
        int32_t number = 0;
        if (from == ClassOf<System::String*>())
        {
            if (!ParseInt(Utf8(static_cast<System::String*>(value)), number))
                return false;
        }
        else if (from == ClassOf<float>())
        {
            // The nearest integer, with halves going to the even side: 2.5 gives 2 and 3.5 gives
            // 4.
            number = NuvraEngine::Mathf::RoundToInt(*static_cast<float*>(Nuvra::Vorpex::UnboxValue(value)));
        }
        else
        {
            return false;
        }
        value = Nuvra::Vorpex::BoxValue(ClassOf<int32_t>(), &number);
        return true;
    }
    if (to == ClassOf<float>() && from == ClassOf<System::String*>())
    {
        float number = 0.0f;
        if (!ParseFloat(Utf8(static_cast<System::String*>(value)), number))
            return false;
        value = Nuvra::Vorpex::BoxValue(ClassOf<float>(), &number);
        return true;
    }
    return false;
}

bool Convert(System::Object*& value, ScriptingClass* to)
{
    // A null has no class of its own and is taken to be of the target type, so it passes as
    // assignable and stays null.
    return Convert(value, value != nullptr ? value->GetScriptingClass() : to, to);
}

// Asks about types alone. With no value to parse or round, the answer is true just for assignable
// pairs and for text as the target.
bool Convert(ScriptingClass* from, ScriptingClass* to)
{
    System::Object* none = nullptr;
    return Convert(none, from, to);
}
} // namespace MemberConversions

MemberReference* MemberReference::Make(NuvraEngine::Component* owner, System::String* name)
{
    MemberReference* reference = Nuvra::Vorpex::New<MemberReference>();
    reference->component = owner;
    reference->memberName = name;
    return reference;
}

void MemberReference::set_Component(NuvraEngine::Component* value)
{
    component = value;
    Reset();
}

void MemberReference::set_MemberName(System::String* value)
{
    memberName = value;
    Reset();
}

void MemberReference::Set(NuvraEngine::Component* value, System::String* name)
{
    component = value;
    memberName = name;
}

void MemberReference::Clear()
{
    component = nullptr;
    memberName = nullptr;
}

void MemberReference::Reset()
{
    cachedField = nullptr;
    cachedProperty = nullptr;
    cachedSetter = nullptr;
}

bool MemberReference::IsValid()
{
    // The engine's own null test is used for the component, so one that has been destroyed counts
    // as missing although the pointer is still set.
    return NuvraEngine::Object::op_Implicit(component) && memberName != nullptr && memberName->GetLength() > 0;
}

bool MemberReference::IsEnabled()
{
    if (!NuvraEngine::Object::op_Implicit(component))
        return false;
    // Only a Behaviour has an enabled switch, so the class is checked before the cast; other live
    // components count as enabled.
    if (component->GetScriptingClass()->DerivesFrom(NuvraEngine::Behaviour::VorpexClass()))
        return static_cast<NuvraEngine::Behaviour*>(component)->get_enabled();
    return true;
}

// Fills all three records independently: for "value" it looks for a field of that name, get_value
// without parameters and set_value with one. A name that is found nowhere leaves them null, so the
// next use searches again.
bool MemberReference::Cache()
{
    if (!IsValid())
    {
        Reset();
        return false;
    }
    const std::string name = Utf8(memberName);
    ScriptingClass* type = component->GetScriptingClass();
    Nuvra::Vorpex::ScriptingField* field = type->FieldByName(name.c_str());
    cachedField = IsPublicField(field) ? field : nullptr;
    Nuvra::Vorpex::ScriptingMethod* getter = type->FindMethod(("get_" + name).c_str(), 0, 0);
    Nuvra::Vorpex::ScriptingMethod* setter = type->FindMethod(("set_" + name).c_str(), 1, 0);
    cachedProperty = IsPublicMethod(getter) ? getter : nullptr;
    cachedSetter = IsPublicMethod(setter) ? setter : nullptr;
    return cachedField != nullptr || cachedProperty != nullptr || cachedSetter != nullptr;
}

// The order here has to agree with Get and SetValue, which also prefer the property to a field of
// the same name; otherwise a value would be converted to one type and stored as another.
ScriptingClass* MemberReference::GetMemberType()
{
    if (cachedField == nullptr && cachedProperty == nullptr && cachedSetter == nullptr && IsValid())
        Cache();
    if (cachedProperty != nullptr && cachedProperty->m_ReturnType != nullptr)
        return cachedProperty->m_ReturnType->m_Class;
    if (cachedSetter != nullptr && !cachedSetter->m_ParameterTypes.empty())
        return cachedSetter->m_ParameterTypes[0]->m_Class;
    if (cachedField != nullptr)
        return cachedField->m_Type->m_Class;
    return VoidClass();
}

System::Object* MemberReference::Get()
{
    if (cachedField == nullptr && cachedProperty == nullptr && cachedSetter == nullptr && IsValid())
        Cache();
    if (cachedProperty != nullptr)
        return cachedProperty->m_Invoker(cachedProperty->IsStatic() ? nullptr : component, nullptr);
    // A property that can only be written has nothing to read, and a field of the same name is not
    // consulted instead.
    if (cachedSetter != nullptr)
        return nullptr;
    if (cachedField != nullptr)
        return Nuvra::Vorpex::BoxValue(cachedField->m_Type->m_Class, FieldAddress(cachedField, component));
    return nullptr;
}

bool MemberReference::Convert(System::Object*& value)
{
    // Static members are refused as well once the component is gone.
    if (!NuvraEngine::Object::op_Implicit(component))
        return false;
    ScriptingClass* to = GetMemberType();
    ScriptingClass* from = value != nullptr ? value->GetScriptingClass() : nullptr;
    if (value == nullptr)
    {
        if (to->IsValueType())
            return false;
        // Passing the target type as the source type makes the null assignable, so a text member
        // receives a real null and not the word "null".
        from = to;
    }
    return MemberConversions::Convert(value, from, to);
}

// Stores through the setter if there is one, else straight into the field. A null skips conversion
// and is stored as a null reference.
bool MemberReference::SetValue(System::Object* value)
{
    if (cachedField == nullptr && cachedProperty == nullptr && cachedSetter == nullptr && IsValid())
        Cache();
    if (cachedField == nullptr && cachedSetter == nullptr)
        return false;
    ScriptingClass* type = GetMemberType();
    System::Object* converted = value;
    if (value == nullptr)
    {
        // A value type cannot hold null: the invalid cast answers false.
        if (type->IsValueType())
            return false;
    }
    else if (!Convert(converted))
    {
        if (NuvraEngine::Application::get_isPlaying())
            NuvraEngine::Debug::LogError(NewString((std::string(kCannotConvert) +
                                                    value->GetScriptingClass()->FullName() + kIntoMember +
                                                    type->FullName())
                                                       .c_str()));
        return false;
    }
    if (cachedSetter != nullptr)
    {
        // The invoker takes a pointer to each argument: to the unboxed data for a value type, to
        // the reference variable for anything else. converted must therefore outlive the call.
        void* arguments[1] = {const_cast<void*>(ValueAddress(type, converted))};
        cachedSetter->m_Invoker(cachedSetter->IsStatic() ? nullptr : component, arguments);
        return true;
    }
    if (cachedProperty != nullptr)
        return false; // a property without a setter is read-only
    std::memcpy(FieldAddress(cachedField, component), ValueAddress(type, converted), size_t(ValueSize(type)));
    return true;
}

System::String* MemberReference::ToString()
{
    return ToString(component, memberName);
}

System::String* MemberReference::ToString(NuvraEngine::Component* owner, System::String* member)
{
    if (!NuvraEngine::Object::op_Implicit(owner))
        return nullptr;
    std::string typeName = owner->GetScriptingClass()->FullName();
    // Drops the namespace: "Game.HealthBar" with member "value" gives "HealthBar.value", or
    // "HealthBar (no member)" without a name.
    if (const size_t dot = typeName.rfind('.'); dot != std::string::npos)
        typeName.erase(0, dot + 1);
    const bool named = member != nullptr && member->GetLength() > 0;
    return NewString((typeName + (named ? kMemberSeparator + Utf8(member) : std::string(kNoMemberText))).c_str());
}

// An invalid reference equals null, so a reference that points at nothing can be tested like a
// missing one.
bool MemberReference::Equals(System::Object* other)
{
    if (other == nullptr)
        return !IsValid();
    if (other->GetScriptingClass() != MemberReference::VorpexClass())
        return false;
    MemberReference* reference = static_cast<MemberReference*>(other);
    return NuvraEngine::Object::CompareEngineObjects(component, reference->component) &&
           TextEquals(memberName, reference->memberName);
}

// All references share one hash. Equal references thus hash alike, and changing the component or
// name does not move a reference already stored in a hashed collection; the price is that such
// collections fall back on Equals.
int32_t MemberReference::GetHashCode()
{
    if (s_SharedHash == 0)
        s_SharedHash = static_cast<int32_t>(TextHash(NewString(kHashedText)));
    return s_SharedHash;
}

void MemberBinding::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    updateMode = kEveryFrame;
    editMode = true;
}

void MemberBinding::Start()
{
    UpdateTarget();
    // Disabled only after the first copy, as no later phase has work to do in this mode.
    if (updateMode == kStartOnly)
        set_enabled(false);
}

// The public fields can be changed without going through the setters, so the records found for the
// earlier names are dropped here.
void MemberBinding::OnValidate()
{
    if (source != nullptr)
        source->Reset();
    if (target != nullptr)
        target->Reset();
}

void MemberBinding::UpdateTarget()
{
    if (source == nullptr || target == nullptr || !source->IsValid() || !target->IsValid())
        return;
    if (direction == kSourceToTarget)
    {
        target->SetValue(source->Get());
        return;
    }
    if (direction == kTargetToSource)
    {
        source->SetValue(target->Get());
        return;
    }
    // ValuesEqual finds different classes unequal, so with mixed types each pass would see a
    // change that is not there.
    if (source->GetMemberType() != target->GetMemberType())
        return;
    System::Object* value = source->Get();
    // The source is looked at first and wins when both sides changed. With 5 remembered, a source
    // of 7 is copied to the target; if the source still holds 5 and the target shows 9, the 9 goes
    // back to the source.
    if (lastValue == nullptr || !ValuesEqual(lastValue, value))
    {
        lastValue = value;
        target->SetValue(value);
        return;
    }
    value = target->Get();
    if (!ValuesEqual(lastValue, value))
    {
        lastValue = value;
        source->SetValue(value);
    }
}
} // namespace Game

// The cast on ToString picks the overload without parameters, as the name alone would be
// ambiguous.
VORPEX_BEGIN_CLASS(Game::MemberReference, "Game", "MemberReference", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(component, kFieldPublic)
    VORPEX_FIELD(memberName, kFieldPublic)
    VORPEX_METHOD_EX("ToString", static_cast<System::String* (Self::*)()>(&Self::ToString), kMethodPublic)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(GetHashCode)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::MemberBinding, "Game", "MemberBinding", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(direction, kFieldPublic)
    VORPEX_FIELD(updateMode, kFieldPublic)
    VORPEX_FIELD(editMode, kFieldPublic)
    VORPEX_FIELD(lastValue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(FixedUpdate)
    VORPEX_METHOD(OnValidate)
VORPEX_END_CLASS()
