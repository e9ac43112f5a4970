#pragma once
// The component rule tables: which classes a component class needs on its
// game object first, which classes exclude it, and which classes a game
// object may hold more than once. Adding and removing components consult
// them (AddComponent.h, DestroyObjects.h).
//
//   const dynamic_array<int32_t>& needs = FindRequiredComponents(ClassIDs::TextMesh);
//   // { Transform, MeshRenderer }, ascending
//   FindConflictingComponents(ClassIDs::MeshFilter);   // { TextMesh, SpriteRenderer }
//   AllowsMultipleComponents(ClassIDs::BoxCollider);   // true
//
// A rule written for a class also holds for every class registered as
// derived from it when the tables are built; the multiple set holds exact
// class IDs only. The tables are built on the first query (after the class
// registry is initialised) and released at runtime clean-up. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
// The classes the class requires, ascending; empty for a class without rules.
const dynamic_array<int32_t>& FindRequiredComponents(int32_t classID);
// The classes whose presence (or that of a derived class) forbids the class.
const dynamic_array<int32_t>& FindConflictingComponents(int32_t classID);
// Whether a game object may hold several components of exactly this class.
bool AllowsMultipleComponents(int32_t classID);

// Drops the tables; the next query builds them again from the registry.
void ReleaseComponentRequirementTables();
} // namespace Nuvra
