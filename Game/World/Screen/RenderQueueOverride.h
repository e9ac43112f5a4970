#pragma once
// RenderQueueOverride: an authoring aid that forces a render queue on the
// materials under an object while it is edited. This system has no
// authoring editor, so in the running game it changes nothing: it only
// carries its queue and its list of touched materials with the object.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Material;
}

namespace Game
{
// A touched material and the render queue it had before.
class Mat : public System::Object
{
    VORPEX_CLASS(Mat, System::Object)
public:
    NuvraEngine::Material* sharedMat;
    int32_t previousQueue;
};

class RenderQueueOverride : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RenderQueueOverride, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;

    int32_t renderQueue;
    System::Collections::Generic::List<Mat*>* materials;
};

} // namespace Game
