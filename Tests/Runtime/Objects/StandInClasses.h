#pragma once
// Small classes standing in for rows of the class table whose real classes
// are built by later subsystems. Each reports its row's class ID, so the
// registry, the map and the loaded-object queue treat it as that class, and
// records its awake and consistency calls for the tests.

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"

#include <functional>

namespace Nuvra::Testing
{
// Set by a test to observe AwakeAfterLoad / CheckConsistency of stand-ins;
// cleared by the test when it ends.
extern std::function<void(Object*, AwakeFromLoadMode)> g_OnStandInAwake;
extern std::function<void(Object*)> g_OnStandInCheckConsistency;
extern std::function<void(Object*)> g_OnStandInPrepare;

template <class Base>
class RecordingStandIn : public Base
{
public:
    RecordingStandIn(MemLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        if (g_OnStandInAwake)
            g_OnStandInAwake(this, mode);
    }
    void PrepareAfterLoad() override
    {
        if (g_OnStandInPrepare)
            g_OnStandInPrepare(this);
    }
    void CheckConsistency() override
    {
        if (g_OnStandInCheckConsistency)
            g_OnStandInCheckConsistency(this);
    }
};

#define NUVRA_TEST_STAND_IN(Name, Row, Base)                                                              \
    class StandIn##Name : public RecordingStandIn<Base>                                                    \
    {                                                                                                      \
        NUVRA_DECLARE_STAND_IN_CLASS(StandIn##Name, ClassIDs::Row, RecordingStandIn<Base>)                 \
    public:                                                                                                \
        StandIn##Name(MemLabel label, ObjectCreationMode mode) : RecordingStandIn<Base>(label, mode) {}    \
    };

NUVRA_TEST_STAND_IN(Camera, Camera, EditorExtension)
NUVRA_TEST_STAND_IN(Texture2D, Texture2D, EditorExtension)
NUVRA_TEST_STAND_IN(ScriptBehaviour, ScriptBehaviour, EditorExtension)
NUVRA_TEST_STAND_IN(ScriptAsset, ScriptAsset, EditorExtension)
NUVRA_TEST_STAND_IN(BoxCollider2D, BoxCollider2D, EditorExtension)
NUVRA_TEST_STAND_IN(BoxCollider, BoxCollider, EditorExtension)
NUVRA_TEST_STAND_IN(Rigidbody, Rigidbody, EditorExtension)
NUVRA_TEST_STAND_IN(Animator, Animator, EditorExtension)
NUVRA_TEST_STAND_IN(AudioManager, AudioManager, GlobalGameManager)
NUVRA_TEST_STAND_IN(TimeManager, TimeManager, GlobalGameManager)

// Registers the stand-ins' callback records with the engine registry
// (before InitializeClasses). A binary that links the graphics library
// registers the real Texture2D instead of its stand-in.
void RegisterStandInClasses(bool withTexture2D = true);

// A stand-in made through its class factory; destroyed by the test.
template <class T>
T* ProduceStandIn()
{
    return static_cast<T*>(ProduceObject(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
} // namespace Nuvra::Testing
