#pragma once
// The internal-call bindings of the 2D physics module: the five queries of
// Physics2D, the setters of Collider2D and BoxCollider2D, the managed
// record of a 2D collision and the cache of the managed classes it is made of.
//
//   InstallPhysics2DBindings();                 // before the scripting runtime starts
//   ScriptingObjectPtr collision = CreateCollision2DScriptObject(record);   // flip set by the listener
//
// Main thread only.

#include "Platform/Vorpex/ScriptingServices.h"

namespace Nuvra
{
struct ContactRecord2D;

void InstallPhysics2DBindings();
// Every registrar of the 2D bindings, in the order of the managed class names.
void RegisterPhysics2DBindings();

// Built when the script classes load, freed when they are cleared; a
// missing "Collision2D" is logged once per build.
struct Physics2DClassCache
{
    ScriptingClassPtr m_Collision2D = nullptr;
    ScriptingClassPtr m_ContactPoint2D = nullptr;
    ScriptingClassPtr m_RaycastHit2D = nullptr;
};
const Physics2DClassCache& GetPhysics2DClassCache();

// The record as its current receiver sees it. Null without a "Collision2D" class.
ScriptingObjectPtr CreateCollision2DScriptObject(const ContactRecord2D& record);
} // namespace Nuvra
