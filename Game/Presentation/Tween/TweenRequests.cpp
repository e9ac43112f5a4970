// Requests: building and normalising argument tables, queueing them in the
// registry, tween ids, and the value request.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;

// 60 characters: the two alphabets and the digits 0 to 7.
constexpr char kIdAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
// sizeof also counts the closing NUL, hence the minus 1. NewTweenId draws its index with a literal
// 60, so a change to the alphabet has to change that number as well as this check.
static_assert(sizeof(kIdAlphabet) - 1 == 60, "the id alphabet has 60 characters");
constexpr int32_t kIdLength = 15;
} // namespace

// Only A to Z are shifted, by the fixed distance between the two cases ('Q', 81, becomes 'q',
// 113). Every other character is copied as it is, so the result does not depend on a language
// setting. The text is written into a new string and the given one stays unchanged.
System::String* TweenArgRead::LowerCased(System::String* text)
{
    const int32_t length = text->GetLength();
    System::String* lower = System::NewStringOfLength(length);
    const char16_t* from = text->GetChars();
    char16_t* to = lower->GetChars();
    for (int32_t i = 0; i < length; ++i)
        to[i] = from[i] >= u'A' && from[i] <= u'Z' ? static_cast<char16_t>(from[i] + (u'a' - u'A')) : from[i];
    return lower;
}

// Shared by all tweens: Launch inserts an argument table here and Discard takes it out by its id.
// It stays null until GetRegistry is first called.
System::Collections::ArrayList* TweenEngine::registry = nullptr;

System::Collections::ArrayList* TweenEngine::GetRegistry()
{
    if (registry == nullptr)
        registry = Nuvra::Vorpex::New<System::Collections::ArrayList>();
    return registry;
}

// Even positions are keys and the position after each is its value, so four items give two
// entries. An empty array gives an empty table. An odd count logs an error and returns null, which
// NormalizeArgs then answers with a null reference error.
Hashtable* TweenEngine::MakeArgs(System::ArrayOf<System::Object*>* items)
{
    if (items == nullptr)
        RaiseNullReference();
    const int32_t count = items->GetLength();
    Hashtable* table = Hashtable::New(count / 2);
    if (count % 2 != 0)
    {
        NuvraEngine::Debug::LogError(NewString("Tween Error: arguments must come in key and value pairs."));
        return nullptr;
    }
    for (int32_t i = 0; i < count - 1; i += 2)
        table->Add((*items)[i], (*items)[i + 1]);
    return table;
}

// The result is a new table with lower-case keys, but the number conversion runs on the given
// table first, so the caller's own int and double entries become floats too. Keys that differ only
// in case, such as "Speed" and "speed", end up as the same key.
Hashtable* TweenEngine::NormalizeArgs(Hashtable* table)
{
    if (table == nullptr)
        RaiseNullReference();
    Hashtable* result = Hashtable::New(table->get_Count());
    FloatNumbersInPlace(table);
    // Keys are texts; another key object has no lower-case form here.
    for (int32_t i = 0; i < table->get_Count(); ++i)
        result->Add(LowerCased(Text(table->KeyAt(i))), table->ValueAt(i));
    return result;
}

// Boxed int and double values are replaced by boxed floats, because the readers unbox numbers as
// float: int 2 becomes 2.0f. Other types are left alone, so a second run over the same table
// changes nothing. A null value raises an error, and the entries before it are converted by then.
void TweenEngine::FloatNumbersInPlace(Hashtable* table)
{
    if (table == nullptr)
        RaiseNullReference();
    // The given table changes while its entries are walked, so the walk
    // goes over a copy.
    Hashtable* working = Hashtable::New(table->get_Count());
    for (int32_t i = 0; i < table->get_Count(); ++i)
        working->Add(table->KeyAt(i), table->ValueAt(i));
    for (int32_t i = 0; i < working->get_Count(); ++i)
    {
        System::Object* value = working->ValueAt(i);
        if (value == nullptr)
            RaiseNullReference();
        if (IsBoxed<int32_t>(value))
            table->set_Item(working->KeyAt(i), NuvraEngine::BoxFloat(static_cast<float>(Unbox<int32_t>(value))));
        else if (IsBoxed<double>(value))
            table->set_Item(working->KeyAt(i), NuvraEngine::BoxFloat(static_cast<float>(Unbox<double>(value))));
    }
}

// The table enters the registry before the component is added, so it is already there while
// AddComponent runs. An id or target the caller has put in the table is kept; only missing ones
// are filled in.
void TweenEngine::Launch(NuvraEngine::GameObject* target, Hashtable* table)
{
    if (!table->ContainsText(TweenArgKey::Id))
        table->SetText(TweenArgKey::Id, NewTweenId());
    if (!table->ContainsText(TweenArgKey::Target))
        table->SetText(TweenArgKey::Target, target);
    System::Collections::ArrayList* tables = GetRegistry();
    tables->Insert(0, table);
    try
    {
        // The null test sits inside the try block so that a null target also takes the table out
        // of the registry again.
        if (target == nullptr)
            RaiseNullReference();
        target->AddComponent<TweenEngine>();
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        // No component will ever read or discard the table: it leaves the
        // registry again before the error goes on to the caller.
        for (int32_t i = 0; i < tables->get_Count(); ++i)
        {
            // The table is matched by reference and not by id, since a caller may have given the
            // same id to another table.
            if (tables->get_Item(i) == table)
            {
                tables->RemoveAt(i);
                break;
            }
        }
        throw;
    }
}

// Fifteen independent draws make the id. Its uniqueness rests on the number of combinations and
// not on a look in the registry.
System::String* TweenEngine::NewTweenId()
{
    char16_t id[kIdLength];
    for (int32_t i = 0; i < kIdLength; ++i)
        id[i] = static_cast<char16_t>(kIdAlphabet[NuvraEngine::Random::Range(0, 60)]);
    // The buffer has no closing NUL, so the length must be passed along.
    return Nuvra::Vorpex::NewStringFromUtf16(id, kIdLength);
}

// Works on the normalised copy, so kind, variant and easing are not written to the caller's table.
// Both error paths return before Launch, which leaves the registry and the target untouched.
void TweenEngine::TweenValue(NuvraEngine::GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    if (!args->ContainsText(TweenArgKey::OnUpdate) || !args->ContainsText(TweenArgKey::From) ||
        !args->ContainsText(TweenArgKey::To))
    {
        NuvraEngine::Debug::LogError(NewString(
            "Tween Error: a value tween needs an onupdate message and both a from and a to value."));
        return;
    }
    args->SetText(TweenArgKey::Kind, NewString(TweenKind::Value));
    // The type of the from value alone picks the variant, and with it the row BuildTargets will
    // use. The to value is unboxed as that same type when the tween begins, so the two must match.
    // An int from value of 0 arrives here as a float, because NormalizeArgs has converted it.
    System::Object* from = args->GetText(TweenArgKey::From);
    const char* variant = nullptr;
    if (IsBoxed<NuvraEngine::Vector2>(from))
        variant = TweenVariant::Vector2;
    else if (IsBoxed<NuvraEngine::Vector3>(from))
        variant = TweenVariant::Vector3;
    else if (IsBoxed<NuvraEngine::Rect>(from))
        variant = TweenVariant::Rect;
    else if (IsBoxed<float>(from))
        variant = TweenVariant::Float;
    else if (IsBoxed<NuvraEngine::Color>(from))
        variant = TweenVariant::Color;
    if (variant == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString(
            "Tween Error: value tweens support Vector2, Vector3, Rect, float and Color from values only."));
        return;
    }
    args->SetText(TweenArgKey::Variant, NewString(variant));
    // This default easing applies only when the caller gave none. It is boxed as an EaseKind and
    // not as a plain number, so the entry keeps its enum type.
    if (!args->ContainsText(TweenArgKey::EaseKind))
    {
        const EaseKind requestEasing = EaseKind::OutCirc;
        args->SetText(TweenArgKey::EaseKind, Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<EaseKind>(), &requestEasing));
    }
    Launch(target, args);
}
} // namespace Game
