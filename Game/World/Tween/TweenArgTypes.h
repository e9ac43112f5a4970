#pragma once
// TweenArgTypes: which argument keys each stored tween kind accepts and the
// type of each key's value, so that a stored tween's typed value lists can
// be turned back into an argument table and an argument table stored.
//
//   System::Type* type = TweenArgTypes::GetByKind()->Get(17)->Get(NewString(TweenArgKey::Path));
//   // the path marker's type; an unknown kind or key raises KeyNotFoundException
//
// Kinds are the stored tween kinds 0 to 35 (audio, screen fade, colour,
// fade, look, move, punch, rotate, scale, shake and the one-shot sound, each
// group with its pair and its one-frame step). Two values can be either of
// two references, told apart by a marker type: a point (a Vector3 or a
// Transform) and a path (Vector3s, Transforms or a named path's name).

#include "Game/Core/Singletons/OrderedMap.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ReflectionType.h"

#include <cstdint>

namespace Game
{
// The type of a point argument: a Vector3 or a Transform.
class TweenArgPoint : public System::Object
{
    VORPEX_CLASS(TweenArgPoint, System::Object)
};

// The type of a path argument: an array of Vector3, an array of Transform
// or the name of a registered path.
class TweenArgPath : public System::Object
{
    VORPEX_CLASS(TweenArgPath, System::Object)
};

class TweenArgTypes : public System::Object
{
    VORPEX_CLASS(TweenArgTypes, System::Object)
public:
    using KeyTypes = OrderedMap<System::String*, System::Type*>;
    using KindTable = OrderedMap<int32_t, KeyTypes*>;

    static constexpr int32_t kKindCount = 36;

    // Kind -> key text -> value type; read it through GetByKind.
    static KindTable* byKind;
    // The schema, filled on first use.
    static KindTable* GetByKind();
    // The strict two-step read: an unknown kind or key raises
    // KeyNotFoundException.
    static System::Type* TypeOf(int32_t kind, System::String* key);

private:
    static void FillTable();
};

void RegisterTweenArgTypeClasses();
} // namespace Game
