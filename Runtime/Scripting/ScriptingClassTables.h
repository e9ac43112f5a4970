#pragma once
// Which managed class stands for which engine class. Built once when the
// script assembly manager wakes (the script assemblies open, the engine
// classes registered), read from any thread afterwards.
//
//   BuildScriptingClassTables();
//   GetScriptingClassForClassID(ClassIDs::Cubemap);    // NuvraEngine.Texture2D: the nearest mapped base
//   GetClassIDForScriptingClass(scriptableObjectClass); // 114
//
// An engine class maps to the managed class of its own name (searched in
// "NuvraEngine", "NuvraEngine.Audio", "NuvraEngine.Experimental.Director",
// deriving from NuvraEngine.Object), else to its nearest base class's; the
// reverse table holds only the exact matches and five pseudo IDs.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
// Class IDs for managed classes that have no engine class.
constexpr int32_t kPseudoClassIDInt32 = 100000;
constexpr int32_t kPseudoClassIDBoolean = 100001;
constexpr int32_t kPseudoClassIDSingle = 100002;
constexpr int32_t kPseudoClassIDCollision = 100004;
constexpr int32_t kPseudoClassIDCollision2D = 100007;

void BuildScriptingClassTables();
// The managed class mapped to the ID; null for an ID outside the table.
ScriptingClassPtr GetScriptingClassForClassID(int32_t classID);
// The ID whose engine class has exactly this managed class's name; -1 when none.
int32_t GetClassIDForScriptingClassExact(ScriptingClassPtr klass);
// Walking from the class towards its bases while they derive from
// NuvraEngine.Object: the first engine class of the same name (the managed
// ScriptableObject counting as "ScriptBehaviour") that agrees on being a
// script class. -1 when there is none.
int32_t GetClassIDForScriptingClass(ScriptingClassPtr klass);
} // namespace Nuvra
