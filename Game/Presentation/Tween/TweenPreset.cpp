/*
 * Converts a preset's arguments between a key-to-object table and typed parallel arrays, and
 * launches the tween request they describe. Storing and restoring both choose the array through
 * StoredAs, from the type that TweenArgTypes gives for the preset's kind and the key, so their two
 * switches must agree and the kind must be the same on both sides. Play starts a coroutine that
 * waits out the delay, copies the table, resolves a named path, adds a freshly generated tween
 * name and hands the copy to Request. That name is shared state: Stop uses it to find the launched
 * tween and then clears it, and Play reads it to decide whether there is something to stop first.
 */
#include "Game/Presentation/Tween/TweenPreset.h"

#include "Game/Core/Support/TextEquality.h"
#include "Game/Presentation/Tween/NamedTweenPath.h"
#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Game/World/Tween/TweenArgTypes.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedGuid.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <type_traits>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::AudioClip;
using NuvraEngine::AudioSource;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using System::Collections::Hashtable;
using System::Collections::Generic::List;
using namespace TweenArgRead;

constexpr const char* kIconName = "TweenPreset Icon";

// What a key's type selects, in the order the types are compared.
enum class Stored
{
    // Each member's number is its index in the known array of StoredAs, so a new member has to be
    // inserted at the same place in both, ahead of Other, and needs a case in RestoreValues and
    // StoreValues.
    Int,
    Float,
    Bool,
    Text,
    Vector,
    Colour,
    Space,
    Ease,
    Loop,
    Object,
    Transform,
    Clip,
    Source,
    Point,
    Path,
    // Being last, it also serves as the number of known types, which bounds the search loop in
    // StoredAs.
    Other,
};

// Classes are compared for identity, so a type derived from a known one is not matched by its base
// and ends as Other.
Stored StoredAs(System::Type* type)
{
    using Nuvra::Vorpex::ClassOf;
    Nuvra::Vorpex::ScriptingClass* const known[] = {
        ClassOf<int32_t>(),
        ClassOf<float>(),
        ClassOf<bool>(),
        System::String::VorpexClass(),
        ClassOf<Vector3>(),
        ClassOf<Color>(),
        ClassOf<NuvraEngine::Space>(),
        ClassOf<EaseKind>(),
        ClassOf<LoopKind>(),
        GameObject::VorpexClass(),
        Transform::VorpexClass(),
        AudioClip::VorpexClass(),
        AudioSource::VorpexClass(),
        TweenArgPoint::VorpexClass(),
        TweenArgPath::VorpexClass(),
    };
    // A null type is carried on as a null class, so a key without a type takes the ordinary route
    // to Other instead of failing here.
    Nuvra::Vorpex::ScriptingClass* const represented =
        type != nullptr ? type->GetRepresentedClass() : nullptr;
    // The loop index is cast straight to the enum: Color sits at position 5 of the array and
    // Stored::Colour is 5.
    for (int32_t i = 0; i < static_cast<int32_t>(Stored::Other); ++i)
        if (represented == known[i])
            return static_cast<Stored>(i);
    return Stored::Other;
}

// Reference types are objects already and pass through unchanged, null included; only value types
// are wrapped in a box of their own class.
template <class T> System::Object* Boxed(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return value;
    else
        return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<T>(), &value);
}

// The entry as the value array of T holds it: unboxed, or checked as a
// reference of T's class; another type raises the invalid-cast error.
template <class T> T Converted(System::Object* value)
{
    if constexpr (std::is_pointer_v<T>)
        return AsReference<std::remove_pointer_t<T>>(value);
    else
        return Unbox<T>(value);
}

// The copy has exactly the list's length, so positions recorded while the list was growing are
// still right in the array.
template <class T> System::ArrayOf<T>* ToArray(List<T>* list)
{
    System::ArrayOf<T>* array = Nuvra::Vorpex::NewArray<T>(list->GetCount());
    for (int32_t i = 0; i < list->GetCount(); ++i)
        (*array)[i] = (*list)[i];
    return array;
}

template <class T> List<T>* NewList()
{
    return Nuvra::Vorpex::New<List<T>>();
}

// The per-key arrays and one list per value array while a table is stored.
struct StoreLists
{
    // Entry j of keys, indices and tags describes one argument, so these three must always grow
    // together. The lists below grow independently, each only when a value of its type or a path
    // member arrives.
    List<System::String*>* keys = NewList<System::String*>();
    List<int32_t>* indices = NewList<int32_t>();
    List<System::String*>* tags = NewList<System::String*>();
    List<int32_t>* ints = NewList<int32_t>();
    List<float>* floats = NewList<float>();
    List<bool>* bools = NewList<bool>();
    List<System::String*>* texts = NewList<System::String*>();
    List<Vector3>* vectors = NewList<Vector3>();
    List<Color>* colours = NewList<Color>();
    List<NuvraEngine::Space>* spaces = NewList<NuvraEngine::Space>();
    List<EaseKind>* eases = NewList<EaseKind>();
    List<LoopKind>* loops = NewList<LoopKind>();
    List<GameObject*>* objects = NewList<GameObject*>();
    List<Transform*>* transforms = NewList<Transform*>();
    List<AudioClip*>* clips = NewList<AudioClip*>();
    List<AudioSource*>* sources = NewList<AudioSource*>();
    List<TweenPresetPath*>* vectorPaths = NewList<TweenPresetPath*>();
    List<TweenPresetPath*>* transformPaths = NewList<TweenPresetPath*>();

    // One stored argument: the key, the value converted for its array, its
    // position there and its tag, so the three per-key arrays stay aligned.
    template <class T>
    void AddTypedParameter(List<T>* typed, System::String* key, System::Object* value, System::String* tag)
    {
        // Conversion comes before the first Add, so a value of the wrong type raises while the
        // lists are still aligned.
        const T converted = Converted<T>(value);
        keys->Add(key);
        typed->Add(converted);
        // The position is taken after the Add, hence the minus one: the second float stored gets
        // index 1, whatever its place among the keys.
        indices->Add(typed->GetCount() - 1);
        tags->Add(tag);
    }

    // A path's members appended to their array and the path of their
    // positions to its list; the key points at that path.
    template <class T>
    void AddPath(List<T>* members, List<TweenPresetPath*>* paths, System::ArrayOf<T>* path,
                 System::String* key, const char* tag)
    {
        // Path members share the list used by single values of their type, so the path has to
        // remember where each one went. With one vector already stored, a path of three points
        // gets the indices 1, 2 and 3.
        TweenPresetPath* stored = Nuvra::Vorpex::New<TweenPresetPath>();
        stored->indices = Nuvra::Vorpex::NewArray<int32_t>(path->GetLength());
        for (int32_t i = 0; i < path->GetLength(); ++i)
        {
            members->Add((*path)[i]);
            (*stored->indices)[i] = members->GetCount() - 1;
        }
        keys->Add(key);
        paths->Add(stored);
        // For a path the per-key index counts paths, not members: the first vector path gets 0
        // even if its points start further on in the vector list.
        indices->Add(paths->GetCount() - 1);
        tags->Add(NewString(tag));
    }
};

// The members of a stored path, in its order.
template <class T>
System::ArrayOf<T>* PathMembers(System::ArrayOf<TweenPresetPath*>* paths, int32_t index,
                                System::ArrayOf<T>* members)
{
    // The lookup has two steps, undoing AddPath: index picks the stored path, whose own indices
    // then pick the members from the shared value array.
    TweenPresetPath* path = CheckedAt(paths, index);
    if (path == nullptr || path->indices == nullptr)
        RaiseNullReference();
    // A new array is built on each call, so changing the restored path leaves the stored value
    // array alone.
    System::ArrayOf<T>* result = Nuvra::Vorpex::NewArray<T>(path->indices->GetLength());
    for (int32_t i = 0; i < path->indices->GetLength(); ++i)
        (*result)[i] = CheckedAt(members, (*path->indices)[i]);
    return result;
}

bool HasTag(System::String* tag, const char* text)
{
    return Nuvra::Vorpex::TextEquals(tag, text);
}

// The std::string is built from c_str() while the temporary conversion result still exists, so the
// caller gets an independent copy.
std::string Utf8(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}
} // namespace

void TweenPresetPath::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // An empty array lets a newly made path be read as one with no members; PathMembers raises
    // when indices is null.
    indices = Nuvra::Vorpex::NewArray<int32_t>(0);
}

void TweenPreset::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    presetName = NewString("");
    playOnStart = true;
    delay = 0.0f;
    kind = TweenPresetKind::MoveTo;
    showIcon = true;
    // All the arrays start empty rather than null, so an untouched preset restores to an empty
    // table.
    keys = Nuvra::Vorpex::NewArray<System::String*>(0);
    valueIndex = Nuvra::Vorpex::NewArray<int32_t>(0);
    valueTags = Nuvra::Vorpex::NewArray<System::String*>(0);
    intValues = Nuvra::Vorpex::NewArray<int32_t>(0);
    floatValues = Nuvra::Vorpex::NewArray<float>(0);
    boolValues = Nuvra::Vorpex::NewArray<bool>(0);
    textValues = Nuvra::Vorpex::NewArray<System::String*>(0);
    vectorValues = Nuvra::Vorpex::NewArray<Vector3>(0);
    colorValues = Nuvra::Vorpex::NewArray<Color>(0);
    spaceValues = Nuvra::Vorpex::NewArray<NuvraEngine::Space>(0);
    easeValues = Nuvra::Vorpex::NewArray<EaseKind>(0);
    loopValues = Nuvra::Vorpex::NewArray<LoopKind>(0);
    gameObjectValues = Nuvra::Vorpex::NewArray<GameObject*>(0);
    transformValues = Nuvra::Vorpex::NewArray<Transform*>(0);
    clipValues = Nuvra::Vorpex::NewArray<AudioClip*>(0);
    sourceValues = Nuvra::Vorpex::NewArray<AudioSource*>(0);
    vectorPaths = Nuvra::Vorpex::NewArray<TweenPresetPath*>(0);
    transformPaths = Nuvra::Vorpex::NewArray<TweenPresetPath*>(0);
    // Null means the table has not been built from the arrays yet; get_Values tests for this.
    values = nullptr;
    stopped = false;
    // An empty name means there is no launched tween to stop, which is how Play reads it.
    tweenName = NewString("");
}

TweenPreset* TweenPreset::Find(GameObject* target, System::String* name)
{
    if (target == nullptr)
        RaiseNullReference();
    System::ArrayOf<TweenPreset*>* presets = target->GetComponents<TweenPreset>();
    for (int32_t i = 0; i < presets->GetLength(); ++i)
        if (TextEquals((*presets)[i]->presetName, name))
            return (*presets)[i];
    const std::string message = "No tween preset named '" + Utf8(name) + "' on the object '" +
                                Utf8(target->get_name()) + "': give a preset of that object this name.";
    Nuvra::Vorpex::RaiseException(System::Exception::VorpexClass(), message.c_str());
}

void TweenPreset::Play()
{
    // The name is filled in by PlayRoutineBody just before its request, so it is non-empty only
    // after a launch that Stop has not cleared since.
    if (tweenName != nullptr && tweenName->GetLength() > 0)
        Stop();
    // This has to follow the Stop call, which sets the flag. Left set, it would make the new
    // routine wait an extra frame.
    stopped = false;
    StartCoroutine(PlayRoutine());
}

void TweenPreset::Stop()
{
    // The name must be used before the next line clears it, as it is the only link to the launched
    // tween.
    TweenEngine::StopTweensNamed(get_gameObject(), tweenName);
    tweenName = NewString("");
    // A routine still waiting out its delay reads this flag when it resumes.
    stopped = true;
}

TweenPreset::ValueTable* TweenPreset::get_Values()
{
    // The table is built on the first call and then kept, so later writes to the arrays do not
    // show in it. Callers get that same table, and changes they make to it reach the arrays only
    // through set_Values.
    if (values == nullptr)
        RestoreValues();
    return values;
}

void TweenPreset::set_Values(ValueTable* table)
{
    // The assignment comes first because StoreValues reads the member. A null table raises there
    // before any array is touched, and the next get_Values rebuilds the table from the former
    // arrays.
    values = table;
    StoreValues();
}

void TweenPreset::Start()
{
    if (playOnStart)
        Play();
}

void TweenPreset::OnDrawGizmos()
{
    if (showIcon)
        NuvraEngine::Gizmos::DrawIcon(get_transform()->get_position(), NewString(kIconName), true);
}

void TweenPreset::RestoreValues()
{
    ValueTable* restored = Nuvra::Vorpex::New<ValueTable>();
    values = restored;
    // Missing keys count as no arguments, which gives an empty table.
    const int32_t count = keys != nullptr ? keys->GetLength() : 0;
    for (int32_t j = 0; j < count; ++j)
    {
        System::String* key = (*keys)[j];
        // The type is not stored with the argument but looked up again from the current kind. If
        // the kind has changed since storing, the same key may select another array or none.
        const Stored stored = StoredAs(TweenArgTypes::TypeOf(static_cast<int32_t>(kind), key));
        // Two positions are in play: j runs over the per-key arrays and i points into the array of
        // the value's type. A float, a bool and another float have j = 0, 1, 2 and i = 0, 0, 1.
        const int32_t i = CheckedAt(valueIndex, j);
        System::Object* value = nullptr;
        switch (stored)
        {
        case Stored::Int:
            value = Boxed(CheckedAt(intValues, i));
            break;
        case Stored::Float:
            value = Boxed(CheckedAt(floatValues, i));
            break;
        case Stored::Bool:
            value = Boxed(CheckedAt(boolValues, i));
            break;
        case Stored::Text:
            value = CheckedAt(textValues, i);
            break;
        case Stored::Vector:
            value = Boxed(CheckedAt(vectorValues, i));
            break;
        case Stored::Colour:
            value = Boxed(CheckedAt(colorValues, i));
            break;
        case Stored::Space:
            value = Boxed(CheckedAt(spaceValues, i));
            break;
        case Stored::Ease:
            value = Boxed(CheckedAt(easeValues, i));
            break;
        case Stored::Loop:
            value = Boxed(CheckedAt(loopValues, i));
            break;
        case Stored::Object:
            value = CheckedAt(gameObjectValues, i);
            break;
        case Stored::Transform:
            value = CheckedAt(transformValues, i);
            break;
        case Stored::Clip:
            value = CheckedAt(clipValues, i);
            break;
        case Stored::Source:
            value = CheckedAt(sourceValues, i);
            break;
        // The type alone does not tell which array holds a point, so the tag decides. Tags are per
        // key and therefore read at j, while the value is read at i.
        case Stored::Point:
        {
            System::String* tag = CheckedAt(valueTags, j);
            if (HasTag(tag, kVectorTag))
                value = Boxed(CheckedAt(vectorValues, i));
            else if (HasTag(tag, kTransformTag))
                value = CheckedAt(transformValues, i);
            else
                continue;
            break;
        }
        // For the vector and transform tags i picks a stored path, whose members are gathered into
        // a new array. For the name tag i picks a text, which stays a name in the table and is
        // resolved only when the preset is played.
        case Stored::Path:
        {
            System::String* tag = CheckedAt(valueTags, j);
            if (HasTag(tag, kVectorTag))
                value = PathMembers(vectorPaths, i, vectorValues);
            else if (HasTag(tag, kTransformTag))
                value = PathMembers(transformPaths, i, transformValues);
            else if (HasTag(tag, kNameTag))
                value = CheckedAt(textValues, i);
            else
                continue;
            break;
        }
        // Here continue belongs to the for loop, so the Add after the switch is skipped and the
        // key is left out of the table. A point or path with an unknown tag is left out in the
        // same way.
        case Stored::Other:
            continue;
        }
        restored->Add(key, value);
    }
}

void TweenPreset::StoreValues()
{
    if (values == nullptr)
        RaiseNullReference();
    // Everything is gathered in local lists first; the fields are replaced only after the loop, so
    // a value that fails to convert leaves the former arrays whole.
    StoreLists lists;
    // One shared empty tag serves each type that has a single stored form, which keeps the tags as
    // long as the keys.
    System::String* noTag = NewString("");
    for (int32_t e = 0; e < values->get_Count(); ++e)
    {
        const OrderedMapEntry<System::String*, System::Object*> entry = values->GetEntryAt(e);
        System::String* key = entry.key;
        System::Object* value = entry.value;
        switch (StoredAs(TweenArgTypes::TypeOf(static_cast<int32_t>(kind), key)))
        {
        // In the single-form cases the list passed in fixes the type the value must convert to, so
        // a boxed float under an int key raises instead of being rounded.
        case Stored::Int:
            lists.AddTypedParameter(lists.ints, key, value, noTag);
            break;
        case Stored::Float:
            lists.AddTypedParameter(lists.floats, key, value, noTag);
            break;
        case Stored::Bool:
            lists.AddTypedParameter(lists.bools, key, value, noTag);
            break;
        case Stored::Text:
            lists.AddTypedParameter(lists.texts, key, value, noTag);
            break;
        case Stored::Vector:
            lists.AddTypedParameter(lists.vectors, key, value, noTag);
            break;
        case Stored::Colour:
            lists.AddTypedParameter(lists.colours, key, value, noTag);
            break;
        case Stored::Space:
            lists.AddTypedParameter(lists.spaces, key, value, noTag);
            break;
        case Stored::Ease:
            lists.AddTypedParameter(lists.eases, key, value, noTag);
            break;
        case Stored::Loop:
            lists.AddTypedParameter(lists.loops, key, value, noTag);
            break;
        case Stored::Object:
            lists.AddTypedParameter(lists.objects, key, value, noTag);
            break;
        case Stored::Transform:
            lists.AddTypedParameter(lists.transforms, key, value, noTag);
            break;
        case Stored::Clip:
            lists.AddTypedParameter(lists.clips, key, value, noTag);
            break;
        case Stored::Source:
            lists.AddTypedParameter(lists.sources, key, value, noTag);
            break;
        // A point is either a transform or a position. Whatever is not a transform must unbox as a
        // Vector3, otherwise the conversion raises.
        case Stored::Point:
            // No value is kept as an empty transform slot.
            if (value == nullptr || value->GetScriptingClass()->IsSubclassOf(Transform::VorpexClass()))
                lists.AddTypedParameter(lists.transforms, key, value, NewString(kTransformTag));
            else
                lists.AddTypedParameter(lists.vectors, key, value, NewString(kVectorTag));
            break;
        // The value's exact class picks the form, and the tag records it for RestoreValues. A text
        // is the name of a path, kept as it is and not looked up here.
        case Stored::Path:
            if (auto* points = ExactReference<System::ArrayOf<Vector3>>(value))
                lists.AddPath(lists.vectors, lists.vectorPaths, points, key, kVectorTag);
            else if (auto* members = ExactReference<System::ArrayOf<Transform*>>(value))
                lists.AddPath(lists.transforms, lists.transformPaths, members, key, kTransformTag);
            else if (ExactReference<System::String>(value) != nullptr)
                lists.AddTypedParameter(lists.texts, key, value, NewString(kNameTag));
            // A path of any other form is not stored at all.
            break;
        // Keys without a known type for this kind get no entry in the arrays, so they stay in the
        // current table but are gone once it is rebuilt.
        case Stored::Other:
            break;
        }
    }
    // The per-key arrays and the value arrays are replaced as one set, because the indices are
    // valid only for the lists they were recorded with.
    keys = ToArray(lists.keys);
    valueIndex = ToArray(lists.indices);
    valueTags = ToArray(lists.tags);
    intValues = ToArray(lists.ints);
    floatValues = ToArray(lists.floats);
    boolValues = ToArray(lists.bools);
    textValues = ToArray(lists.texts);
    vectorValues = ToArray(lists.vectors);
    colorValues = ToArray(lists.colours);
    spaceValues = ToArray(lists.spaces);
    easeValues = ToArray(lists.eases);
    loopValues = ToArray(lists.loops);
    gameObjectValues = ToArray(lists.objects);
    transformValues = ToArray(lists.transforms);
    clipValues = ToArray(lists.clips);
    sourceValues = ToArray(lists.sources);
    vectorPaths = ToArray(lists.vectorPaths);
    transformPaths = ToArray(lists.transformPaths);
}

Nuvra::Vorpex::ManagedEnumerator TweenPreset::PlayRoutineBody()
{
    // A delay of zero or less adds no wait at all.
    if (delay > 0.0f)
        co_yield NuvraEngine::WaitForSeconds::New(delay);
    // A stop during the delay does not cancel the request; it only puts
    // it off by a frame.
    if (stopped)
        co_yield nullptr;
    // The arguments are read after the wait, so a table set during the delay is the one used.
    ValueTable* stored = get_Values();
    // The extra place is for the tween name added below.
    Hashtable* table = Hashtable::New(stored->get_Count() + 1);
    // The request gets a copy, so the resolved path and the generated name never enter the stored
    // table and the next play starts from the same arguments.
    for (int32_t e = 0; e < stored->get_Count(); ++e)
    {
        const OrderedMapEntry<System::String*, System::Object*> entry = stored->GetEntryAt(e);
        System::Object* value = entry.value;
        // Only a path given as text is looked up; an array of points or transforms passes through
        // unchanged. The lookup happens at each launch, so it uses the path registered under that
        // name at that time.
        if (Nuvra::Vorpex::TextEquals(entry.key, TweenArgKey::Path) &&
            ExactReference<System::String>(value) != nullptr)
            value = NamedTweenPath::GetPath(static_cast<System::String*>(value));
        table->Add(entry.key, value);
    }
    // The new GUID makes the name differ at each launch, even between presets sharing a
    // presetName. For a preset called Pulse it reads "TweenPreset Pulse" followed directly by the
    // GUID.
    const std::string name =
        std::string(kTweenNamePrefix) + Utf8(presetName) + Utf8(System::Guid::NewGuid().ToString());
    // The member and the request must carry the same name, since Stop passes the member to
    // StopTweensNamed to find this tween.
    tweenName = NewString(name.c_str());
    table->SetText(TweenArgKey::Name, tweenName);
    Request(table);
}

void TweenPreset::Request(Hashtable* table)
{
    GameObject* target = get_gameObject();
    // Each case returns, so control gets past the switch only for a kind without a case. A new
    // member of TweenPresetKind needs its case here.
    switch (kind)
    {
    case TweenPresetKind::AudioFrom:
        TweenEngine::AudioFrom(target, table);
        return;
    case TweenPresetKind::AudioTo:
        TweenEngine::AudioTo(target, table);
        return;
    case TweenPresetKind::AudioStep:
        TweenEngine::AudioStep(target, table);
        return;
    // The two camera fades take only the table; the preset's own object plays no part in them.
    case TweenPresetKind::CameraFadeFrom:
        TweenEngine::CameraFadeFrom(table);
        return;
    case TweenPresetKind::CameraFadeTo:
        TweenEngine::CameraFadeTo(table);
        return;
    case TweenPresetKind::ColorFrom:
        TweenEngine::ColorFrom(target, table);
        return;
    case TweenPresetKind::ColorTo:
        TweenEngine::ColorTo(target, table);
        return;
    case TweenPresetKind::ColorStep:
        TweenEngine::ColorStep(target, table);
        return;
    case TweenPresetKind::FadeFrom:
        TweenEngine::FadeFrom(target, table);
        return;
    case TweenPresetKind::FadeTo:
        TweenEngine::FadeTo(target, table);
        return;
    case TweenPresetKind::FadeStep:
        TweenEngine::FadeStep(target, table);
        return;
    case TweenPresetKind::LookFrom:
        TweenEngine::LookFrom(target, table);
        return;
    case TweenPresetKind::LookTo:
        TweenEngine::LookTo(target, table);
        return;
    case TweenPresetKind::LookStep:
        TweenEngine::LookStep(target, table);
        return;
    case TweenPresetKind::MoveAdd:
        TweenEngine::MoveAdd(target, table);
        return;
    case TweenPresetKind::MoveBy:
        TweenEngine::MoveBy(target, table);
        return;
    case TweenPresetKind::MoveFrom:
        TweenEngine::MoveFrom(target, table);
        return;
    case TweenPresetKind::MoveTo:
        TweenEngine::MoveTo(target, table);
        return;
    case TweenPresetKind::MoveStep:
        TweenEngine::MoveStep(target, table);
        return;
    case TweenPresetKind::PunchPosition:
        TweenEngine::PunchPosition(target, table);
        return;
    case TweenPresetKind::PunchRotation:
        TweenEngine::PunchRotation(target, table);
        return;
    case TweenPresetKind::PunchScale:
        TweenEngine::PunchScale(target, table);
        return;
    case TweenPresetKind::RotateAdd:
        TweenEngine::RotateAdd(target, table);
        return;
    case TweenPresetKind::RotateBy:
        TweenEngine::RotateBy(target, table);
        return;
    case TweenPresetKind::RotateFrom:
        TweenEngine::RotateFrom(target, table);
        return;
    case TweenPresetKind::RotateTo:
        TweenEngine::RotateTo(target, table);
        return;
    case TweenPresetKind::RotateStep:
        TweenEngine::RotateStep(target, table);
        return;
    case TweenPresetKind::ScaleAdd:
        TweenEngine::ScaleAdd(target, table);
        return;
    case TweenPresetKind::ScaleBy:
        TweenEngine::ScaleBy(target, table);
        return;
    case TweenPresetKind::ScaleFrom:
        TweenEngine::ScaleFrom(target, table);
        return;
    case TweenPresetKind::ScaleTo:
        TweenEngine::ScaleTo(target, table);
        return;
    case TweenPresetKind::ScaleStep:
        TweenEngine::ScaleStep(target, table);
        return;
    case TweenPresetKind::ShakePosition:
        TweenEngine::ShakePosition(target, table);
        return;
    case TweenPresetKind::ShakeRotation:
        TweenEngine::ShakeRotation(target, table);
        return;
    case TweenPresetKind::ShakeScale:
        TweenEngine::ShakeScale(target, table);
        return;
    case TweenPresetKind::OneShotSound:
        TweenEngine::PlayOneShotSound(target, table);
        return;
    }
    // A stored number outside the enum ends here: 36, one past the last member, raises "Tween
    // preset kind not handled: 36".
    const std::string message =
        "Tween preset kind not handled: " + std::to_string(static_cast<int32_t>(kind));
    Nuvra::Vorpex::RaiseException(System::Exception::VorpexClass(), message.c_str());
}

// The returned classes are discarded; the calls are made for their effect alone, and the argument
// types these presets rely on are registered along with them.
void RegisterTweenPresetClasses()
{
    TweenPreset::VorpexClass();
    TweenPresetPath::VorpexClass();
    Nuvra::Vorpex::ClassOf<TweenPresetKind>();
    RegisterTweenArgTypeClasses();
}
} // namespace Game

// Each field listed has to match a member by name. In TweenPreset the table, the stop flag and the
// tween name are flagged as not serialized: they are run-time state, and the table can be rebuilt
// from the public arrays.
VORPEX_BEGIN_CLASS(Game::TweenPresetPath, "Game", "TweenPresetPath", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_FIELD(indices, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TweenPreset, "Game", "TweenPreset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(presetName, kFieldPublic)
VORPEX_FIELD(playOnStart, kFieldPublic)
VORPEX_FIELD(delay, kFieldPublic)
VORPEX_FIELD(kind, kFieldPublic)
VORPEX_FIELD(showIcon, kFieldPublic)
VORPEX_FIELD(keys, kFieldPublic)
VORPEX_FIELD(valueIndex, kFieldPublic)
VORPEX_FIELD(valueTags, kFieldPublic)
VORPEX_FIELD(intValues, kFieldPublic)
VORPEX_FIELD(floatValues, kFieldPublic)
VORPEX_FIELD(boolValues, kFieldPublic)
VORPEX_FIELD(textValues, kFieldPublic)
VORPEX_FIELD(vectorValues, kFieldPublic)
VORPEX_FIELD(colorValues, kFieldPublic)
VORPEX_FIELD(spaceValues, kFieldPublic)
VORPEX_FIELD(easeValues, kFieldPublic)
VORPEX_FIELD(loopValues, kFieldPublic)
VORPEX_FIELD(gameObjectValues, kFieldPublic)
VORPEX_FIELD(transformValues, kFieldPublic)
VORPEX_FIELD(clipValues, kFieldPublic)
VORPEX_FIELD(sourceValues, kFieldPublic)
VORPEX_FIELD(vectorPaths, kFieldPublic)
VORPEX_FIELD(transformPaths, kFieldPublic)
VORPEX_FIELD(values, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(stopped, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(tweenName, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Start)
VORPEX_METHOD(OnDrawGizmos)
VORPEX_METHOD(PlayRoutine)
VORPEX_METHOD(Play)
VORPEX_METHOD(Stop)
VORPEX_END_CLASS()
