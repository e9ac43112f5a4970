/*
 * Gives the tween tests their probe component, their argument values and a readable form for
 * results. A test calls RegisterTweenProbes, builds an argument table from the boxing helpers, and
 * lets the tween call back into a TweenProbe. Each callback writes the probe's object name and,
 * where it gets a value, the text Describe makes of it into the arena's trace, so tests compare
 * plain lines.
 */
#include "Tests/Game/Presentation/Tween/TweenArenaSupport.h"

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Presentation/Tween/TweenArgRead.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game::Testing
{
namespace
{
// The conversion's result is a temporary; returning std::string copies the characters before it
// goes away.
std::string NameOf(NuvraEngine::Component* component)
{
    return Nuvra::Vorpex::StringToUtf8(component->get_gameObject()->get_name()).c_str();
}
} // namespace

void TweenProbe::Began()
{
    Trace("%s began", NameOf(this).c_str());
}

void TweenProbe::Value(System::Object* value)
{
    Trace("%s value %s", NameOf(this).c_str(), Describe(value).c_str());
}

void TweenProbe::Ended()
{
    Trace("%s ended", NameOf(this).c_str());
}

void TweenProbe::EndedWith(System::Object* value)
{
    Trace("%s ended with %s", NameOf(this).c_str(), Describe(value).c_str());
}

// The arena's own scripts are registered first. The class pointer the second call returns is not
// needed; asking for it is the point.
void RegisterTweenProbes()
{
    RegisterArenaScripts();
    TweenProbe::VorpexClass();
}

// Add, unlike assignment by key, refuses a key that is already there, so each name may appear once
// in a list.
System::Collections::Hashtable* Table(std::initializer_list<TweenEntry> entries)
{
    System::Collections::Hashtable* table = System::Collections::Hashtable::New(static_cast<int32_t>(entries.size()));
    for (const TweenEntry& entry : entries)
        table->Add(Nuvra::Vorpex::NewString(entry.first), entry.second);
    return table;
}

System::Object* BoxInt(int32_t value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &value);
}

System::Object* BoxDouble(double value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<double>(), &value);
}

// Boxed as the enum type itself, not as its integer, so code that checks the boxed type can tell
// an ease from a number.
System::Object* BoxEase(EaseKind kind)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<EaseKind>(), &kind);
}

// Takes a plain integer and casts it without a range check, so a test can also pass a number that
// names no loop kind.
System::Object* BoxLoop(int32_t loopKind)
{
    const LoopKind kind = static_cast<LoopKind>(loopKind);
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<LoopKind>(), &kind);
}

System::Object* Text(const char* text)
{
    return Nuvra::Vorpex::NewString(text);
}

// Tests the exact boxed type, one after the other. A float gets four decimals and the components
// of a struct three: 0.5 gives "0.5000", a Vector2 of (1, 2) gives "(1.000, 2.000)". Strings are
// quoted, so the text 'null' differs from a null value. Anything else, a boxed int or double
// included, shows just its class name.
std::string Describe(System::Object* value)
{
    // Only the numeric forms use this buffer, and snprintf cuts off what does not fit. Strings and
    // class names are returned directly, at any length.
    char text[160];
    if (value == nullptr)
        return "null";
    if (TweenArgRead::IsBoxed<float>(value))
        std::snprintf(text, sizeof text, "%.4f", static_cast<double>(TweenArgRead::Unbox<float>(value)));
    else if (const auto* v2 = NuvraEngine::UnboxedAs<NuvraEngine::Vector2>(value))
        std::snprintf(text, sizeof text, "(%.3f, %.3f)", static_cast<double>(v2->x), static_cast<double>(v2->y));
    else if (const auto* v3 = NuvraEngine::UnboxedAs<NuvraEngine::Vector3>(value))
        std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", static_cast<double>(v3->x), static_cast<double>(v3->y),
                      static_cast<double>(v3->z));
    else if (const auto* c = NuvraEngine::UnboxedAs<NuvraEngine::Color>(value))
        std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c->r),
                      static_cast<double>(c->g), static_cast<double>(c->b), static_cast<double>(c->a));
    else if (const auto* r = NuvraEngine::UnboxedAs<NuvraEngine::Rect>(value))
        std::snprintf(text, sizeof text, "rect(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r->m_XMin),
                      static_cast<double>(r->m_YMin), static_cast<double>(r->m_Width), static_cast<double>(r->m_Height));
    else if (value->GetScriptingClass() == System::String::VorpexClass())
        return "'" + std::string(Nuvra::Vorpex::StringToUtf8(static_cast<System::String*>(value)).c_str()) + "'";
    else
        return value->GetScriptingClass()->FullName();
    return text;
}
} // namespace Game::Testing

// Lists the callbacks under their method names. A callback added to TweenProbe needs its line here
// as well to be among the class's registered methods.
VORPEX_BEGIN_CLASS(Game::Testing::TweenProbe, "Game", "TweenProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Began)
    VORPEX_METHOD(Value)
    VORPEX_METHOD(Ended)
    VORPEX_METHOD(EndedWith)
VORPEX_END_CLASS()
