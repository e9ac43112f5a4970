/*
 * Answers, for a stored tween's kind and an argument's key, which managed type the value has. The
 * schema is a compile-time table of plain rows holding a kind, a key text and a small type tag. On
 * the first request through GetByKind, FillTable walks the rows once, lets ClassOfType turn each
 * tag into a class, and builds a map of maps that later calls share. The walk relies on a kind's
 * rows standing together, so a new key belongs inside its kind's block.
 */
#include "Game/World/Tween/TweenArgTypes.h"

#include "Game/Presentation/Tween/TweenVocabulary.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <iterator>

namespace Game
{
namespace
{
using K = TweenArgKey;

// The thirteen value types, in the order the rows name them.
enum ArgType : uint8_t
{
    // Besides the callback names and parameter entries, the type of Axis and ColorProperty.
    Text,
    // X, Y and Z are separate Float keys that stand beside the Vector or Point key of the same
    // kind, so a single axis can be stored without the whole vector.
    Float,
    // Used just by the callback entries, for the receivers of OnStart, OnUpdate and OnComplete.
    Object,
    Bool,
    Loop,
    // The punch and shake kinds (19 to 21 and 32 to 34) take a Loop but no Ease. The one-frame
    // steps and kind 35 take neither.
    Ease,
    // The type of Position, Rotation, Scale and LookTarget. Rotation and Scale are points too,
    // because a Transform can supply them as well as a Vector3 can.
    Point,
    // The type of Amount in the move, punch, rotate, scale and shake kinds that have that key. In
    // kinds 3, 4, 8 and 9 Amount is a Float instead, so a key's type is settled only together with
    // its kind.
    Vector,
    // A kind with a Space key (14, 15, 19, 20, 22, 23, 32, 33) has no IsLocal key. The from, to
    // and step kinds of move and rotate have the Bool IsLocal instead, and no kind has both.
    Space,
    Source,
    Colour,
    // Accepted by kinds 16 and 17 only; the one-frame move step, kind 18, takes a Position but no
    // Path.
    Path,
    Clip,
};

// Turns a row's tag into the runtime class whose type object FillTable stores. The switch has no
// default, so a compiler that checks enum switches can point out a tag added without a case.
Nuvra::Vorpex::ScriptingClass* ClassOfType(ArgType type)
{
    switch (type)
    {
    case Text:
        return System::String::VorpexClass();
    // Value types (numbers, enums and math structs) get their class through ClassOf<T>, while the
    // reference classes in this switch are asked for their own VorpexClass.
    case Float:
        return Nuvra::Vorpex::ClassOf<float>();
    case Object:
        return NuvraEngine::GameObject::VorpexClass();
    case Bool:
        return Nuvra::Vorpex::ClassOf<bool>();
    case Loop:
        return Nuvra::Vorpex::ClassOf<LoopKind>();
    case Ease:
        return Nuvra::Vorpex::ClassOf<EaseKind>();
    // Point and Path yield marker classes rather than the class of an actual value. Code that
    // meets one of them still has to find out which of the allowed forms the value takes.
    case Point:
        return TweenArgPoint::VorpexClass();
    case Vector:
        return Nuvra::Vorpex::ClassOf<NuvraEngine::Vector3>();
    case Space:
        return Nuvra::Vorpex::ClassOf<NuvraEngine::Space>();
    case Source:
        return NuvraEngine::AudioSource::VorpexClass();
    case Colour:
        return Nuvra::Vorpex::ClassOf<NuvraEngine::Color>();
    case Path:
        return TweenArgPath::VorpexClass();
    case Clip:
        return NuvraEngine::AudioClip::VorpexClass();
    }
    // Reached only by a value outside the thirteen tags. FillTable hands the result straight to
    // TypeObjectOf, so a new tag needs its case above before a row may use it.
    return nullptr;
}

// One accepted key of one kind. It holds nothing but constants, which lets the whole table be
// constexpr; managed strings and type objects are made from it at run time.
struct Row
{
    // Becomes the key of the outer map. In a kind's block the number is repeated in each row and
    // in its CALLBACK_KEYS argument, and all of them must agree.
    int32_t kind;
    const char* key;
    // A tag and not a class pointer, because the class is obtained by a call at run time and could
    // not stand in a constexpr row.
    ArgType type;
};

// The three callbacks' name, receiver and parameter entries, which every
// kind but the one-frame steps accepts.
#define CALLBACK_KEYS(kind)                                                                                  \
    {kind, K::OnStart, Text}, {kind, K::OnStartTarget, Object}, {kind, K::OnStartParams, Text},              \
        {kind, K::OnUpdate, Text}, {kind, K::OnUpdateTarget, Object}, {kind, K::UpdateParams, Text},         \
        {kind, K::OnComplete, Text}, {kind, K::OnCompleteTarget, Object},                                    \
    {                                                                                                        \
        kind, K::OnCompleteParams, Text                                                                      \
    }

// Every kind's keys, kinds in order, each kind's keys in the order they are
// entered.
// clang-format off
constexpr Row kRows[] = {
    // 0 AudioFrom
    {0, K::AudioSource, Source}, {0, K::Volume, Float}, {0, K::Pitch, Float}, {0, K::Duration, Float}, {0, K::Delay, Float}, {0, K::EaseKind, Ease}, {0, K::LoopKind, Loop}, {0, K::RealTime, Bool}, CALLBACK_KEYS(0),
    // 1 AudioTo
    {1, K::AudioSource, Source}, {1, K::Volume, Float}, {1, K::Pitch, Float}, {1, K::Duration, Float}, {1, K::Delay, Float}, {1, K::EaseKind, Ease}, {1, K::LoopKind, Loop}, {1, K::RealTime, Bool}, CALLBACK_KEYS(1),
    // 2 AudioStep
    {2, K::AudioSource, Source}, {2, K::Volume, Float}, {2, K::Pitch, Float}, {2, K::Duration, Float},
    // 3 CameraFadeFrom
    {3, K::Amount, Float}, {3, K::Duration, Float}, {3, K::Delay, Float}, {3, K::EaseKind, Ease}, {3, K::LoopKind, Loop}, {3, K::RealTime, Bool}, CALLBACK_KEYS(3),
    // 4 CameraFadeTo
    {4, K::Amount, Float}, {4, K::Duration, Float}, {4, K::Delay, Float}, {4, K::EaseKind, Ease}, {4, K::LoopKind, Loop}, {4, K::RealTime, Bool}, CALLBACK_KEYS(4),
    // 5 ColorFrom
    {5, K::Color, Colour}, {5, K::Red, Float}, {5, K::Green, Float}, {5, K::Blue, Float}, {5, K::AlphaChannel, Float}, {5, K::ColorProperty, Text}, {5, K::IncludeChildren, Bool}, {5, K::Duration, Float}, {5, K::Delay, Float}, {5, K::EaseKind, Ease}, {5, K::LoopKind, Loop}, {5, K::RealTime, Bool}, CALLBACK_KEYS(5),
    // 6 ColorTo
    {6, K::Color, Colour}, {6, K::Red, Float}, {6, K::Green, Float}, {6, K::Blue, Float}, {6, K::AlphaChannel, Float}, {6, K::ColorProperty, Text}, {6, K::IncludeChildren, Bool}, {6, K::Duration, Float}, {6, K::Delay, Float}, {6, K::EaseKind, Ease}, {6, K::LoopKind, Loop}, {6, K::RealTime, Bool}, CALLBACK_KEYS(6),
    // 7 ColorStep
    {7, K::Color, Colour}, {7, K::Red, Float}, {7, K::Green, Float}, {7, K::Blue, Float}, {7, K::AlphaChannel, Float}, {7, K::ColorProperty, Text}, {7, K::IncludeChildren, Bool}, {7, K::Duration, Float},
    // 8 FadeFrom
    {8, K::Alpha, Float}, {8, K::Amount, Float}, {8, K::IncludeChildren, Bool}, {8, K::Duration, Float}, {8, K::Delay, Float}, {8, K::EaseKind, Ease}, {8, K::LoopKind, Loop}, {8, K::RealTime, Bool}, CALLBACK_KEYS(8),
    // 9 FadeTo
    {9, K::Alpha, Float}, {9, K::Amount, Float}, {9, K::IncludeChildren, Bool}, {9, K::Duration, Float}, {9, K::Delay, Float}, {9, K::EaseKind, Ease}, {9, K::LoopKind, Loop}, {9, K::RealTime, Bool}, CALLBACK_KEYS(9),
    // 10 FadeStep
    {10, K::Alpha, Float}, {10, K::IncludeChildren, Bool}, {10, K::Duration, Float},
    // 11 LookFrom
    {11, K::LookTarget, Point}, {11, K::Axis, Text}, {11, K::Duration, Float}, {11, K::Speed, Float}, {11, K::Delay, Float}, {11, K::EaseKind, Ease}, {11, K::LoopKind, Loop}, {11, K::RealTime, Bool}, CALLBACK_KEYS(11),
    // 12 LookTo
    {12, K::LookTarget, Point}, {12, K::Axis, Text}, {12, K::Duration, Float}, {12, K::Speed, Float}, {12, K::Delay, Float}, {12, K::EaseKind, Ease}, {12, K::LoopKind, Loop}, {12, K::RealTime, Bool}, CALLBACK_KEYS(12),
    // 13 LookStep
    {13, K::LookTarget, Point}, {13, K::Axis, Text}, {13, K::Duration, Float},
    // 14 MoveAdd
    {14, K::Amount, Vector}, {14, K::X, Float}, {14, K::Y, Float}, {14, K::Z, Float}, {14, K::OrientToPath, Bool}, {14, K::LookTarget, Point}, {14, K::LookTime, Float}, {14, K::Axis, Text}, {14, K::Space, Space}, {14, K::Duration, Float}, {14, K::Speed, Float}, {14, K::Delay, Float}, {14, K::EaseKind, Ease}, {14, K::LoopKind, Loop}, {14, K::RealTime, Bool}, CALLBACK_KEYS(14),
    // 15 MoveBy
    {15, K::Duration, Float}, {15, K::Speed, Float}, {15, K::Delay, Float}, {15, K::Amount, Vector}, {15, K::X, Float}, {15, K::Y, Float}, {15, K::Z, Float}, {15, K::OrientToPath, Bool}, {15, K::LookTarget, Point}, {15, K::LookTime, Float}, {15, K::Axis, Text}, {15, K::Space, Space}, {15, K::EaseKind, Ease}, {15, K::LoopKind, Loop}, {15, K::RealTime, Bool}, CALLBACK_KEYS(15),
    // 16 MoveFrom
    {16, K::Position, Point}, {16, K::Path, Path}, {16, K::FromCurrent, Bool}, {16, K::X, Float}, {16, K::Y, Float}, {16, K::Z, Float}, {16, K::OrientToPath, Bool}, {16, K::LookTarget, Point}, {16, K::LookTime, Float}, {16, K::LookAhead, Float}, {16, K::Axis, Text}, {16, K::IsLocal, Bool}, {16, K::Duration, Float}, {16, K::Speed, Float}, {16, K::Delay, Float}, {16, K::EaseKind, Ease}, {16, K::LoopKind, Loop}, {16, K::RealTime, Bool}, CALLBACK_KEYS(16),
    // 17 MoveTo
    {17, K::Position, Point}, {17, K::Path, Path}, {17, K::FromCurrent, Bool}, {17, K::X, Float}, {17, K::Y, Float}, {17, K::Z, Float}, {17, K::OrientToPath, Bool}, {17, K::LookTarget, Point}, {17, K::LookTime, Float}, {17, K::LookAhead, Float}, {17, K::Axis, Text}, {17, K::IsLocal, Bool}, {17, K::Duration, Float}, {17, K::Speed, Float}, {17, K::Delay, Float}, {17, K::EaseKind, Ease}, {17, K::LoopKind, Loop}, {17, K::RealTime, Bool}, CALLBACK_KEYS(17),
    // 18 MoveStep
    {18, K::Position, Point}, {18, K::X, Float}, {18, K::Y, Float}, {18, K::Z, Float}, {18, K::OrientToPath, Bool}, {18, K::LookTarget, Point}, {18, K::LookTime, Float}, {18, K::Axis, Text}, {18, K::IsLocal, Bool}, {18, K::Duration, Float},
    // 19 PunchPosition
    {19, K::Position, Point}, {19, K::Amount, Vector}, {19, K::X, Float}, {19, K::Y, Float}, {19, K::Z, Float}, {19, K::Space, Space}, {19, K::LookTarget, Point}, {19, K::LookTime, Float}, {19, K::Axis, Text}, {19, K::Duration, Float}, {19, K::Delay, Float}, {19, K::LoopKind, Loop}, {19, K::RealTime, Bool}, CALLBACK_KEYS(19),
    // 20 PunchRotation
    {20, K::Position, Point}, {20, K::Amount, Vector}, {20, K::X, Float}, {20, K::Y, Float}, {20, K::Z, Float}, {20, K::Space, Space}, {20, K::Duration, Float}, {20, K::Delay, Float}, {20, K::LoopKind, Loop}, {20, K::RealTime, Bool}, CALLBACK_KEYS(20),
    // 21 PunchScale
    {21, K::Position, Point}, {21, K::Amount, Vector}, {21, K::X, Float}, {21, K::Y, Float}, {21, K::Z, Float}, {21, K::Duration, Float}, {21, K::Delay, Float}, {21, K::LoopKind, Loop}, {21, K::RealTime, Bool}, CALLBACK_KEYS(21),
    // 22 RotateAdd
    {22, K::Amount, Vector}, {22, K::X, Float}, {22, K::Y, Float}, {22, K::Z, Float}, {22, K::Space, Space}, {22, K::Duration, Float}, {22, K::Speed, Float}, {22, K::Delay, Float}, {22, K::EaseKind, Ease}, {22, K::LoopKind, Loop}, {22, K::RealTime, Bool}, CALLBACK_KEYS(22),
    // 23 RotateBy
    {23, K::Amount, Vector}, {23, K::X, Float}, {23, K::Y, Float}, {23, K::Z, Float}, {23, K::Space, Space}, {23, K::Duration, Float}, {23, K::Speed, Float}, {23, K::Delay, Float}, {23, K::EaseKind, Ease}, {23, K::LoopKind, Loop}, {23, K::RealTime, Bool}, CALLBACK_KEYS(23),
    // 24 RotateFrom
    {24, K::Rotation, Point}, {24, K::X, Float}, {24, K::Y, Float}, {24, K::Z, Float}, {24, K::IsLocal, Bool}, {24, K::Duration, Float}, {24, K::Speed, Float}, {24, K::Delay, Float}, {24, K::EaseKind, Ease}, {24, K::LoopKind, Loop}, {24, K::RealTime, Bool}, CALLBACK_KEYS(24),
    // 25 RotateTo
    {25, K::Rotation, Point}, {25, K::X, Float}, {25, K::Y, Float}, {25, K::Z, Float}, {25, K::IsLocal, Bool}, {25, K::Duration, Float}, {25, K::Speed, Float}, {25, K::Delay, Float}, {25, K::EaseKind, Ease}, {25, K::LoopKind, Loop}, {25, K::RealTime, Bool}, CALLBACK_KEYS(25),
    // 26 RotateStep
    {26, K::Rotation, Point}, {26, K::X, Float}, {26, K::Y, Float}, {26, K::Z, Float}, {26, K::IsLocal, Bool}, {26, K::Duration, Float},
    // 27 ScaleAdd
    {27, K::Amount, Vector}, {27, K::X, Float}, {27, K::Y, Float}, {27, K::Z, Float}, {27, K::Duration, Float}, {27, K::Speed, Float}, {27, K::Delay, Float}, {27, K::EaseKind, Ease}, {27, K::LoopKind, Loop}, {27, K::RealTime, Bool}, CALLBACK_KEYS(27),
    // 28 ScaleBy
    {28, K::Amount, Vector}, {28, K::X, Float}, {28, K::Y, Float}, {28, K::Z, Float}, {28, K::Duration, Float}, {28, K::Speed, Float}, {28, K::Delay, Float}, {28, K::EaseKind, Ease}, {28, K::LoopKind, Loop}, {28, K::RealTime, Bool}, CALLBACK_KEYS(28),
    // 29 ScaleFrom
    {29, K::Scale, Point}, {29, K::X, Float}, {29, K::Y, Float}, {29, K::Z, Float}, {29, K::Duration, Float}, {29, K::Speed, Float}, {29, K::Delay, Float}, {29, K::EaseKind, Ease}, {29, K::LoopKind, Loop}, {29, K::RealTime, Bool}, CALLBACK_KEYS(29),
    // 30 ScaleTo
    {30, K::Scale, Point}, {30, K::X, Float}, {30, K::Y, Float}, {30, K::Z, Float}, {30, K::Duration, Float}, {30, K::Speed, Float}, {30, K::Delay, Float}, {30, K::EaseKind, Ease}, {30, K::LoopKind, Loop}, {30, K::RealTime, Bool}, CALLBACK_KEYS(30),
    // 31 ScaleStep
    {31, K::Scale, Point}, {31, K::X, Float}, {31, K::Y, Float}, {31, K::Z, Float}, {31, K::Duration, Float},
    // 32 ShakePosition
    {32, K::Amount, Vector}, {32, K::X, Float}, {32, K::Y, Float}, {32, K::Z, Float}, {32, K::Space, Space}, {32, K::OrientToPath, Bool}, {32, K::LookTarget, Point}, {32, K::LookTime, Float}, {32, K::Axis, Text}, {32, K::Duration, Float}, {32, K::Delay, Float}, {32, K::LoopKind, Loop}, {32, K::RealTime, Bool}, CALLBACK_KEYS(32),
    // 33 ShakeRotation
    {33, K::Amount, Vector}, {33, K::X, Float}, {33, K::Y, Float}, {33, K::Z, Float}, {33, K::Space, Space}, {33, K::Duration, Float}, {33, K::Delay, Float}, {33, K::LoopKind, Loop}, {33, K::RealTime, Bool}, CALLBACK_KEYS(33),
    // 34 ShakeScale
    {34, K::Amount, Vector}, {34, K::X, Float}, {34, K::Y, Float}, {34, K::Z, Float}, {34, K::Duration, Float}, {34, K::Delay, Float}, {34, K::LoopKind, Loop}, {34, K::RealTime, Bool}, CALLBACK_KEYS(34),
    // 35 OneShotSound
    {35, K::Clip, Clip}, {35, K::AudioSource, Source}, {35, K::Volume, Float}, {35, K::Pitch, Float}, {35, K::Delay, Float}, CALLBACK_KEYS(35),
};
// clang-format on
#undef CALLBACK_KEYS

// Counts the rows after macro expansion, where each CALLBACK_KEYS adds nine: kind 35 has 5 keys of
// its own and 14 in all, kind 10 has just its 3. A lost or doubled row stops the build, and an
// intended change must adjust the number too. A wrong key or tag leaves the count as it is and is
// not noticed here.
static_assert(std::size(kRows) == 601, "the schema has 601 entries");
} // namespace

// Null means the schema has not been built yet; GetByKind tests for exactly that.
TweenArgTypes::KindTable* TweenArgTypes::byKind = nullptr;

// Returns the one shared table, not a copy, so a caller that changes it changes the schema for
// everyone. Reading byKind directly instead can give null before the first call.
TweenArgTypes::KindTable* TweenArgTypes::GetByKind()
{
    if (byKind == nullptr)
        FillTable();
    return byKind;
}

// Builds the nested maps in a single pass, opening a new inner map whenever the kind number
// changes. Called by GetByKind while byKind is null; a further call would replace the shared table
// with a new one.
void TweenArgTypes::FillTable()
{
    KindTable* table = Nuvra::Vorpex::New<KindTable>();
    // Assigned before the rows are read, so a GetByKind call made during the fill would return the
    // part-filled table instead of starting a second fill.
    byKind = table;
    KeyTypes* keys = nullptr;
    // No row has kind -1, so the very first row opens a map and keys is not null by the time Set
    // uses it.
    int32_t kind = -1;
    for (const Row& row : kRows)
    {
        // Row {0, AudioSource} differs from -1 and opens the map of kind 0; the 16 rows after it
        // go into the same map, and {1, AudioSource} opens the next. The end result is 36 inner
        // maps, one for each kind from 0 to 35. Rows of one kind split into two places would reach
        // Add twice with the same number.
        if (row.kind != kind)
        {
            kind = row.kind;
            keys = Nuvra::Vorpex::New<KeyTypes>();
            // The inner map is put into the table while still empty; the rows that follow fill it
            // through the keys pointer.
            table->Add(kind, keys);
        }
        // The key is a newly made string object, so a lookup has to match by text: callers come
        // with string objects of their own.
        keys->Set(Nuvra::Vorpex::NewString(row.key), System::TypeObjectOf(ClassOfType(row.type)));
    }
}

// Goes through GetByKind, so it works as the first call too. With TweenArgKey::Amount, kind 14
// gives the Vector3 type and kind 3 the float type, while kind 17 has no such key and raises, as
// kind 36 does at the first step.
System::Type* TweenArgTypes::TypeOf(int32_t kind, System::String* key)
{
    return GetByKind()->Get(kind)->Get(key);
}

// Asks each of the three classes for its runtime class and drops the results; the calls matter for
// their effect on the class registration alone.
void RegisterTweenArgTypeClasses()
{
    TweenArgTypes::VorpexClass();
    TweenArgPoint::VorpexClass();
    TweenArgPath::VorpexClass();
}
} // namespace Game

// Both marker classes are registered without fields or methods: they serve purely as type
// identities in the schema and carry no value.
VORPEX_BEGIN_CLASS(Game::TweenArgPoint, "Game", "TweenArgPoint", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TweenArgPath, "Game", "TweenArgPath", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TweenArgTypes, "Game", "TweenArgTypes", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
