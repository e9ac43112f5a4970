/*
 * Keeps a UI root's scale in step with its active height and delivers messages to the objects
 * below the enabled roots. OnEnable and OnDisable maintain the shared list that Broadcast reads,
 * while Start and Update both go through UpdateScale, so a changed height takes effect at the next
 * update. The pixel adjustment uses the same active height but leaves the transform alone.
 */
#include "Kits/Kite/ToolkitRoot.h"

#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Kite
{
KiteList<ToolkitRoot*>* ToolkitRoot::list;

void ToolkitRoot::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    manualHeight = kReferenceHeight;
}

KiteList<ToolkitRoot*>* ToolkitRoot::get_List()
{
    // Created on first use, so callers go through here rather than read the field, which may still
    // be null.
    if (list == nullptr)
        list = KiteList<ToolkitRoot*>::New();
    return list;
}

void ToolkitRoot::Broadcast(System::String* functionName)
{
    Broadcast(functionName, nullptr);
}

void ToolkitRoot::Broadcast(System::String* functionName, System::Object* parameter)
{
    // Everyone is gathered before anyone hears the message: receivers may
    // destroy or create roots, and the walk must neither read a list they
    // changed nor reach an object twice. Objects destroyed meanwhile are
    // skipped.
    KiteList<ToolkitRoot*>* roots = get_List();
    KiteList<NuvraEngine::GameObject*>* receivers = KiteList<NuvraEngine::GameObject*>::New();
    for (int32_t r = 0; r < roots->get_Count(); ++r)
    {
        ToolkitRoot* root = (*roots)[r];
        if (!NuvraEngine::Object::op_Implicit(root))
            continue;
        // The argument true takes in inactive objects too.
        System::ArrayOf<NuvraEngine::Transform*>* below =
            root->get_transform()->GetComponentsInChildren<NuvraEngine::Transform>(true);
        for (int32_t i = 0; below != nullptr && i < below->GetLength(); ++i)
            receivers->Add((*below)[i]->get_gameObject());
    }
    for (int32_t i = 0; i < receivers->get_Count(); ++i)
    {
        NuvraEngine::GameObject* receiver = (*receivers)[i];
        if (NuvraEngine::Object::op_Implicit(receiver))
            receiver->SendMessage(functionName, parameter, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }
}

float ToolkitRoot::GetPixelSizeAdjustment(int32_t screenHeight)
{
    if (screenHeight <= 0)
        return 1.0f;
    // An active height of 1536 on a screen 768 pixels high gives 2 units per pixel.
    return static_cast<float>(get_ActiveHeight()) / static_cast<float>(screenHeight);
}

float ToolkitRoot::GetPixelSizeAdjustment(NuvraEngine::GameObject* gameObject)
{
    ToolkitRoot* root = KiteTools::FindInParents<ToolkitRoot>(gameObject);
    return root != nullptr ? root->GetPixelSizeAdjustment(NuvraEngine::Screen::get_height()) : 1.0f;
}

void ToolkitRoot::OnEnable()
{
    KiteList<ToolkitRoot*>* roots = get_List();
    // A repeated enable must not list the root twice, or Broadcast would gather its objects twice.
    if (!roots->Contains(this))
        roots->Add(this);
}

void ToolkitRoot::OnDisable()
{
    get_List()->Remove(this);
}

void ToolkitRoot::Start()
{
    UpdateScale();
}

void ToolkitRoot::Update()
{
    UpdateScale();
}

void ToolkitRoot::UpdateScale()
{
    // At the default height the scale is 2 / 1536, about 0.0013, so 1536 units come to 2. The
    // active height is above 0 for any manualHeight, so this never divides by zero.
    const float size = 2.0f / static_cast<float>(get_ActiveHeight());
    NuvraEngine::Transform* transform = get_transform();
    const NuvraEngine::Vector3 wanted(size, size, size);
    // This runs every frame, so the transform is written only when the scale differs.
    if (transform->get_localScale() != wanted)
        transform->set_localScale(wanted);
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::ToolkitRoot, "Kite", "ToolkitRoot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(list, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(manualHeight, kFieldPublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(UpdateScale)
VORPEX_END_CLASS()
