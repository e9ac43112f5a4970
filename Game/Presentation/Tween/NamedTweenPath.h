#pragma once
// NamedTweenPath: a list of points kept under a name, so that stored tweens
// can name a path instead of holding its points. Each path registers itself
// when it wakes, under its name lower-cased; names must be unique for the
// whole run (nothing unregisters).
//
//   System::ArrayOf<Vector3>* points = NamedTweenPath::GetPath(NewString("Patrol"));   // a copy, or null

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class NamedTweenPath : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(NamedTweenPath, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    // Registers the path; a second path of the same name (in any letter
    // case) raises the table's duplicate-key error and the first stays.
    void Awake();
    // A new array of the named path's nodes (any letter case); null, with
    // one log line, for a name no path registered.
    static System::ArrayOf<NuvraEngine::Vector3>* GetPath(System::String* name);
    // Editor drawing: the curve through the nodes in the path's colour.
    void OnDrawGizmos();

    System::String* pathName;
    NuvraEngine::Color pathColor;
    System::Collections::Generic::List<NuvraEngine::Vector3>* nodes;

    // Lower-cased name -> path, for the whole run.
    static System::Collections::Hashtable* paths;
    static System::Collections::Hashtable* GetPaths();
};
} // namespace Game
