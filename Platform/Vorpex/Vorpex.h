#pragma once
// Vorpex: the managed runtime the engine's scripts and the game run on. It
// gives C++ classes the life of managed classes: they live on a collected
// heap (bdwgc), carry class metadata the engine reads (names, fields with
// offsets and attributes, methods it calls by name), and are reached from
// native code through GC handles. The engine itself talks to it only through
// the scripting services (ScriptingServices.h).
//
// WHERE MANAGED REFERENCES MAY LIVE
// The collector sees a reference only where it scans. A managed reference
// (a pointer to System::Object or anything derived) may be kept:
//   - in a field of a managed object, or an element of a managed array;
//   - on the stack (locals, parameters) of a thread attached to the runtime;
//   - in a static variable (the collector scans the program's static data;
//     register it as a static field when the liveness walk must see it);
//   - in a GCVector (GCVector.h) or other memory from the collector's
//     traceable allocator;
//   - behind a GC handle (GCHandle.h): the only way for plain engine memory.
// NEVER in std::vector or any other standard container, std::function,
// thread_local variables, or memory from new/malloc/the labelled
// allocators: the collector does not see it there, reclaims the object and
// the pointer dangles. A thread touches managed objects only while attached
// (ScriptingThreadAttach); assertions catch allocation from unattached threads.
//
// DECLARING A MANAGED CLASS
//   // Turret.h
//   namespace Game
//   {
//   class Turret : public NuvraEngine::ScriptBehaviour
//   {
//       VORPEX_CLASS(Turret, NuvraEngine::ScriptBehaviour)
//   public:
//       float m_FireRate = 2.0f;              // initial values: constants and null only
//       System::String* m_Label = nullptr;
//       void ManagedConstructor() override;   // the rest of the managed constructor
//       void Update();
//   };
//   }
//   // Turret.cpp: the names are given explicitly, fields in declaration order
//   VORPEX_BEGIN_CLASS(Game::Turret, "", "Turret", "Assembly-CSharp.dll", kTypeAttributePublic)
//       VORPEX_FIELD(m_FireRate, kFieldPublic)
//       VORPEX_FIELD(m_Label, kFieldPrivate, NuvraEngine::SerializeField)
//       VORPEX_METHOD(Update)
//   VORPEX_END_CLASS()
//
//   Game::Turret* turret = Vorpex::New<Game::Turret>();
//
// CONSTRUCTION
// Allocation zeroes the object and runs its C++ constructor; that is all
// "allocation without a constructor" (ScriptingObjectNew) does. So a C++
// constructor holds nothing but field initial values (constants, null):
// those stand for the managed field initialisers and are in place from
// allocation on, where a zeroed managed object would show zero until its
// constructor ran. Everything else (making other managed objects, calling
// the engine) belongs in the virtual ManagedConstructor(), which runs as
// its own step and calls its base class's first.
//
// HEADER LAYOUT
// The 16-byte object header is the C++ vtable pointer, then the class
// record (ManagedObject.h): the reverse of the runtime contract's order,
// which is fine because nothing outside this layer reads the header words.
// Single inheritance for classes with data; interfaces are metadata (a C++
// interface base, if any, must come after the managed base).
//
// NATIVE DATA AND COROUTINES
// A class that owns native data declares `void Finalize()`; finalisers run
// only when the main thread calls RunPendingFinalizers (Finalization.h).
// Enumerators are C++20 coroutines returning ManagedEnumerator
// (ManagedEnumerator.h). NUVRA_GC_STRESS=N collects before every N-th
// allocation and every invocation (GCStress.h).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/GCVector.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
