/*
 * Brings the engine API's classes to the scripting runtime in one pass.
 * RegisterScriptingApiClasses asks the core types for their class directly and calls a
 * registration function for each larger area, such as graphics, physics or audio. It takes no
 * arguments, returns nothing and reports no outcome, so a caller learns nothing from it beyond its
 * having finished. The script attribute group it calls works the same way, one class after
 * another.
 */
#include "ScriptingAPI/ScriptingApiClasses.h"

#include "ScriptingAPI/Animation/AnimationApiClasses.h"
#include "ScriptingAPI/AttributeHelperEngine.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/NuvraException.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/SetupCoroutine.h"
#include "ScriptingAPI/StackTraceUtility.h"
#include "ScriptingAPI/UnhandledExceptionHandler.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Director/Playable.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/FloatLimits.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Gradient.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Network/NetworkClasses.h"
#include "ScriptingAPI/Network/WWW.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/CullingGroup.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/SocialPlatforms/GameCenterPlatform.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/GUI/SendMouseEvents.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/Platform/InputScreenClasses.h"
#include "ScriptingAPI/Platform/PlayerServiceClasses.h"
#include "ScriptingAPI/Text/Font.h"

namespace NuvraEngine
{
void RegisterScriptingApiClasses()
{
    // Object comes first; ScriptableObject, which derives from it, follows further down. Keep a
    // base ahead of its derived classes when adding lines, as the list does here. The results are
    // not used, so each call matters only for what it does inside.
    Object::VorpexClass();
    NuvraException::VorpexClass();
    StackTraceUtility::VorpexClass();
    UnhandledExceptionHandler::VorpexClass();
    SetupCoroutine::VorpexClass();
    ApiStrings::VorpexClass();
    // FloatLimits belongs to NuvraEngineSupport, a namespace beside this one, so it is qualified,
    // unlike its neighbours.
    NuvraEngineSupport::FloatLimits::VorpexClass();
    Mathf::VorpexClass();
    Vector2::VorpexClass();
    Vector3::VorpexClass();
    Vector4::VorpexClass();
    Quaternion::VorpexClass();
    Matrix4x4::VorpexClass();
    Bounds::VorpexClass();
    Rect::VorpexClass();
    Ray::VorpexClass();
    Plane::VorpexClass();
    LayerMask::VorpexClass();
    Color::VorpexClass();
    Color32::VorpexClass();
    Gradient::VorpexClass();
    GradientColorKey::VorpexClass();
    GradientAlphaKey::VorpexClass();
    Keyframe::VorpexClass();
    AnimationCurve::VorpexClass();
    Random::VorpexClass();
    ILogOutput::VorpexClass();
    IScriptLogger::VorpexClass();
    ScriptLogger::VorpexClass();
    DebugLogHandler::VorpexClass();
    Debug::VorpexClass();
    // ClassOf takes the type as a template argument, so it also suits a type that has no static
    // VorpexClass member; an enum, for one, cannot have member functions.
    Nuvra::Vorpex::ClassOf<LogType>();
    Component::VorpexClass();
    Behaviour::VorpexClass();
    ScriptBehaviour::VorpexClass();
    // From here on, single classes and whole groups are mixed. A class that belongs to a group is
    // added in that group's own function, not in this list.
    RegisterCoreObjectClasses();
    RegisterCoroutineClasses();
    ScriptableObject::VorpexClass();
    ISerializationCallbackReceiver::VorpexClass();
    // Covers 27 attribute classes, from RequiredComponentsAttribute to ReturnTypeRuleAttribute,
    // the last of which lies outside this namespace.
    RegisterScriptAttributeClasses();
    AttributeHelperEngine::VorpexClass();
    RegisterPlayerServiceClasses();
    RegisterInputScreenClasses();
    RegisterNetworkApiClasses();
    RegisterWWWApiClasses();
    RegisterTextureApiClasses();
    RegisterGraphicsApiClasses();
    RegisterMaterialApiClasses();
    RegisterComputeBufferApiClasses();
    RegisterCullingGroupApiClasses();
    RegisterMeshApiClasses();
    RegisterMeshFilterApiClasses();
    RegisterRendererApiClasses();
    RegisterSpriteApiClasses();
    RegisterLightingApiClasses();
    RegisterCameraApiClasses();
    RegisterGUIElementApiClasses();
    RegisterSendMouseEventsApiClasses();
    RegisterPhysicsApiClasses();
    RegisterAnimationApiClasses();
    RegisterPhysics2DApiClasses();
    RegisterTextApiClasses();
    RegisterAudioApiClasses();
    // These two are asked for one by one, with no group function, so another class of this
    // namespace needs its own line here.
    Experimental::Director::Playable::VorpexClass();
    Experimental::Director::FrameData::VorpexClass();
    // The group function sits in a nested namespace, so the call spells out the path to it.
    SocialPlatforms::GameCenter::RegisterGameCenterApiClasses();
}
} // namespace NuvraEngine
