/*
 * Finds what lies under the pointer each frame, one hit per slot, and turns the difference from
 * the previous frame into messages. DoSendMouseEvents fills s_FrameHits camera by camera in the
 * order GetAllCameras writes them, so a later camera's hit replaces an earlier one's, and then
 * hands each slot to DispatchHitMessages. That method compares the hit with the static
 * s_PreviousHits and s_PressedHits, which carry the state from frame to frame. s_GuiTookMouse has
 * to be set before the dispatch it is meant for, because the dispatch ends by clearing it.
 */
#include "ScriptingAPI/GUI/SendMouseEvents.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Platform/Input.h"

#include <cmath>
#include <limits>

namespace NuvraEngine
{
namespace
{
// Camera clear flags that paint the whole view: what such a camera does not
// hit hides what cameras drawn before it hit.
bool ClearsWholeView(CameraClearFlags flags)
{
    return flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
}

// The message strings are made once and kept in static data, which the
// collector scans: the dispatch runs every frame and sends "over" to every
// hovered object.
enum Message
{
    kPressed,
    kDragged,
    kClicked,
    kReleased,
    kEntered,
    kOver,
    kLeft,
    kMessageCount
};
System::String* s_Messages[kMessageCount] = {};

void SendTo(HitInfo& hit, Message message)
{
    // The texts stand in the order of the Message values, because the value indexes this table and
    // s_Messages alike. A new message needs an enumerator before kMessageCount and its text at the
    // same position here.
    static const char* const kTexts[kMessageCount] = {
        kPointerPressedMessage, kPointerDraggedMessage, kPointerClickedMessage, kPointerReleasedMessage,
        kPointerEnteredMessage, kPointerOverMessage,    kPointerLeftMessage};
    if (s_Messages[message] == nullptr)
        s_Messages[message] = Nuvra::Vorpex::NewString(kTexts[message]);
    hit.Send(s_Messages[message]);
}
} // namespace

bool SendMouseEvents::s_GuiTookMouse = false;
HitInfo SendMouseEvents::s_PreviousHits[kHitSlots];
HitInfo SendMouseEvents::s_PressedHits[kHitSlots];
HitInfo SendMouseEvents::s_FrameHits[kHitSlots];
System::ArrayOf<Camera*>* SendMouseEvents::s_CameraBuffer = nullptr;

void HitInfo::Send(System::String* message)
{
    if (target == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    target->SendMessage(message, nullptr, SendMessageOptions::DontRequireReceiver);
}

bool HitInfo::SameAs(HitInfo lhs, HitInfo rhs)
{
    // Two empty hits count as the same, since null equals null, so a pointer that stays over
    // nothing causes no enter or leave.
    return NuvraEngine::Object::op_Equality(lhs.target, rhs.target) && NuvraEngine::Object::op_Equality(lhs.camera, rhs.camera);
}

bool HitInfo::op_Implicit(HitInfo exists)
{
    // A record whose camera is gone counts as no hit even while its target lives, and the dispatch
    // then sends that target nothing more.
    return NuvraEngine::Object::op_Inequality(exists.target, nullptr) && NuvraEngine::Object::op_Inequality(exists.camera, nullptr);
}

void SendMouseEvents::SetMouseMoved() { s_GuiTookMouse = true; }

void SendMouseEvents::DoSendMouseEvents(int32_t skipRenderTextureCameras)
{
    const Vector3 pointer = Input::get_mousePosition();
    const int32_t count = Camera::get_allCamerasCount();
    // A new array is made only when the camera count changes. The length must match exactly,
    // because the loop below runs over the whole buffer.
    if (s_CameraBuffer == nullptr || s_CameraBuffer->GetLength() != count)
        s_CameraBuffer = Nuvra::Vorpex::NewArray<Camera*>(count);
    Camera::GetAllCameras(s_CameraBuffer);
    // Clearing comes before the GUI test: when the GUI used the pointer, the slots reach the
    // dispatch empty and an object hovered until then gets its leave message.
    for (HitInfo& hit : s_FrameHits)
        hit = HitInfo();

    if (!s_GuiTookMouse)
    {
        for (int32_t index = 0; index < s_CameraBuffer->GetLength(); ++index)
        {
            Camera* camera = (*s_CameraBuffer)[index];
            if (NuvraEngine::Object::op_Equality(camera, nullptr))
                continue;
            if (skipRenderTextureCameras != 0 && NuvraEngine::Object::op_Inequality(camera->get_targetTexture(), nullptr))
                continue;
            const Rect view = camera->get_pixelRect();
            // Minimum edges are inclusive and maximum edges exclusive, so views side by side do
            // not share a pixel: with one view from 0 to 400 and the next starting at 400, x = 400
            // belongs to the second only.
            if (!(pointer.x >= view.m_XMin && pointer.x < view.m_XMin + view.m_Width && pointer.y >= view.m_YMin &&
                  pointer.y < view.m_YMin + view.m_Height))
                continue;

            GUILayer* layer = camera->GetComponent<GUILayer>();
            // A camera with a GUI layer that hits nothing empties slot 0 whatever its clear flags
            // are. A camera without a layer leaves an earlier camera's element in place.
            if (NuvraEngine::Object::op_Implicit(layer))
            {
                GUIElement* element = layer->HitTest(pointer);
                if (NuvraEngine::Object::op_Implicit(element))
                    s_FrameHits[0] = HitInfo{element->get_gameObject(), camera};
                else
                    s_FrameHits[0] = HitInfo();
            }

            // An event mask of 0 takes the camera out of the two physics slots only; its GUI layer
            // has been tested by now. Such a camera does not clear those slots either.
            if (camera->get_eventMask() == 0)
                continue;
            const Ray ray = camera->ScreenPointToRay(pointer);
            const float z = ray.m_Direction.z;
            // The clip range is a depth, so a slanted ray must run further to cover it: planes at
            // 1 and 101 with a direction z of 0.5 give 100 / 0.5 = 200. A z near 0 gives infinity
            // instead of a division by 0.
            const float distance = Mathf::Approximately(0.0f, z)
                                       ? std::numeric_limits<float>::infinity()
                                       : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / z);
            // An object must be in both masks: culling 0110 and event 0011 leave 0010.
            const int32_t mask = camera->get_cullingMask() & camera->get_eventMask();
            const bool clears = ClearsWholeView(camera->get_clearFlags());

            GameObject* hit3D = camera->RaycastTry(ray, distance, mask);
            if (NuvraEngine::Object::op_Inequality(hit3D, nullptr))
                s_FrameHits[1] = HitInfo{hit3D, camera};
            else if (clears)
                s_FrameHits[1] = HitInfo();

            GameObject* hit2D = camera->RaycastTry2D(ray, distance, mask);
            if (NuvraEngine::Object::op_Inequality(hit2D, nullptr))
                s_FrameHits[2] = HitInfo{hit2D, camera};
            else if (clears)
                s_FrameHits[2] = HitInfo();
        }
    }

    // Empty slots are dispatched too, because leave and release messages come from frames in which
    // nothing is hit.
    for (int32_t slot = 0; slot < kHitSlots; ++slot)
        DispatchHitMessages(slot, s_FrameHits[slot]);
    s_GuiTookMouse = false;
}

void SendMouseEvents::DispatchHitMessages(int32_t slot, HitInfo hit)
{
    HitInfo& pressed = s_PressedHits[slot];
    HitInfo& previous = s_PreviousHits[slot];
    // The three branches exclude each other, so the frame of the press sends no drag. Drag and
    // release go to the object recorded at the press, even after the pointer has left it.
    if (Input::GetMouseButtonDown(0))
    {
        if (HitInfo::op_Implicit(hit))
        {
            pressed = hit;
            SendTo(pressed, kPressed);
        }
    }
    else if (Input::GetMouseButton(0))
    {
        if (HitInfo::op_Implicit(pressed))
            SendTo(pressed, kDragged);
    }
    else if (HitInfo::op_Implicit(pressed))
    {
        // A click needs the same target and camera as the press, and it arrives before the release
        // message.
        if (HitInfo::SameAs(hit, pressed))
            SendTo(pressed, kClicked);
        SendTo(pressed, kReleased);
        pressed = HitInfo();
    }

    // Moving from one object straight to another sends leave to the old one, then enter and over
    // to the new one, all in the same frame.
    if (!HitInfo::SameAs(hit, previous))
    {
        if (HitInfo::op_Implicit(previous))
            SendTo(previous, kLeft);
        if (HitInfo::op_Implicit(hit))
        {
            SendTo(hit, kEntered);
            SendTo(hit, kOver);
        }
    }
    else if (HitInfo::op_Implicit(hit))
    {
        SendTo(hit, kOver);
    }
    previous = hit;
}

VORPEX_BEGIN_VALUE_TYPE(HitInfo, "", "HitInfo", kEngineImageName, kTypeAttributeSealed)
    VORPEX_DECLARED_IN(SendMouseEvents)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(camera, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SendMouseEvents, "NuvraEngine", "SendMouseEvents", kEngineImageName,
                   kTypeAttributeSealed | kTypeAttributeAbstract)
    VORPEX_METHOD_EX("SetMouseMoved", &Self::SetMouseMoved, kMethodPrivate)
    VORPEX_METHOD_EX("DoSendMouseEvents", &Self::DoSendMouseEvents, kMethodPrivate)
VORPEX_END_CLASS()

void RegisterSendMouseEventsApiClasses()
{
    SendMouseEvents::VorpexClass();
    HitInfo::VorpexClass();
}
} // namespace NuvraEngine
