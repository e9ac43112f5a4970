/*
 * Turns its object about the y axis and reverses it on a touch, a key or a controller button.
 * Update is the path for each frame: it notices newly connected joysticks, asks ReverseRequest for
 * a cause, rotates, and logs at intervals. The sign of degreesPerSecond holds the direction.
 * StepEveryHalfSecond counts stepsTaken, which Update's log line shows. The report methods each
 * try out one engine or input service and log what came back.
 */
#include "Content/Sample/Scripts/Spinner.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitAssignments.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
namespace
{
constexpr float kStepSeconds = 0.5f;
// The B button in the kit's joystick element order.
constexpr int32_t kPadButtonB = 7;
// The material the spinner's renderer draws with, shared through the
// Resources catalogue, and the tint its start gives it.
constexpr const char* kCrateMaterial = "materials/crate";
const NuvraEngine::Color kCrateTint{0.75f, 1.0f, 0.8f, 1.0f};
}

void Spinner::TintCrate()
{
    NuvraEngine::Material* crate = NuvraEngine::Resources::Load<NuvraEngine::Material>(Nuvra::Vorpex::NewString(kCrateMaterial));
    // The engine's own object test, used here in place of a plain comparison with null. Without a
    // material the method logs an error and changes nothing.
    if (!NuvraEngine::Object::op_Implicit(crate))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Spinner found no crate material to tint"));
        return;
    }
    crate->SetColor(Nuvra::Vorpex::NewString("_Color"), kCrateTint);
    // Read back from the material, so the line shows what the material holds and not just the
    // constant. A tint that was taken is logged as (0.75, 1, 0.8, 1).
    const NuvraEngine::Color tint = crate->GetColor(Nuvra::Vorpex::NewString("_Color"));
    char line[120];
    std::snprintf(line, sizeof(line), "Spinner tinted its crate (%g, %g, %g, %g)", static_cast<double>(tint.r),
                  static_cast<double>(tint.g), static_cast<double>(tint.b), static_cast<double>(tint.a));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void Spinner::ReportOnScreen()
{
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    if (!NuvraEngine::Object::op_Implicit(view))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Spinner found no main camera"));
        return;
    }
    // x and y are the place on the screen, and z is logged as the depth from the camera.
    const NuvraEngine::Vector3 screen = view->WorldToScreenPoint(get_transform()->get_position());
    char line[120];
    std::snprintf(line, sizeof(line), "Spinner on screen at (%.1f, %.1f) depth %.2f", static_cast<double>(screen.x),
                  static_cast<double>(screen.y), static_cast<double>(screen.z));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

// Returns the cause as a string literal, which the caller must not free, or null when nothing
// asked for a reversal. The first match wins, so a touch and a key press in the same frame reverse
// the spinner once and do not cancel each other out.
const char* Spinner::ReverseRequest()
{
    using NuvraEngine::Input;
    for (int32_t index = 0, count = Input::get_touchCount(); index < count; ++index)
    {
        // Only a touch that began in this frame counts, so a finger held down does not reverse the
        // spinner again in each frame.
        if (Input::GetTouch(index).get_phase() == NuvraEngine::TouchPhase::Began)
            return "touch";
    }
    if (Input::GetKeyDown(NuvraEngine::KeyCode::Space))
        return "key";
    // A game controller's button, through the input kit's "Reverse" action
    // while the scene runs the kit.
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    // The player is null when the kit gives none, and && then skips the button.
    return player != nullptr && player->GetButtonDown(Nuvra::Vorpex::NewString("Reverse")) ? "controller" : nullptr;
}

// Reads and logs only: it asks what a new binding would collide with, but makes no call to assign
// it.
void Spinner::ReportInputRemapping()
{
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    Joyline::KitAction* reverse = Joyline::JoylineKit::GetAction(Nuvra::Vorpex::NewString("Reverse"));
    System::ArrayOf<Joyline::JoystickController*>* pads =
        player != nullptr ? player->get_controllers()->get_joysticks() : nullptr;
    // A null player has already made pads null, so this test covers the player too, and the code
    // below can use it freely.
    if (reverse == nullptr || pads == nullptr || pads->GetLength() == 0)
        return;
    Joyline::JoystickController* pad = (*pads)[0];
    Joyline::ControllerMap* map = player->get_maps()->GetFirstMapInCategory(2, pad->get_id(), 0);
    Joyline::ActionElementMap* binding = map != nullptr ? map->GetFirstElementMapWithAction(reverse->get_id()) : nullptr;
    // A missing map also ends up here, as the line above turns it into a null binding.
    if (binding == nullptr)
        return;
    // What a remapping screen checks before it moves Reverse to the pad's B button.
    Joyline::ConflictCheck* check =
        Joyline::ConflictCheck::Make(player->get_id(), 2, pad->get_id(), map->get_id(), 1, kPadButtonB, 1, 0, 0,
                                     reverse->get_id(), binding->get_axisContribution(), false, binding->get_id());
    System::ArrayOf<Joyline::ConflictInfo*>* conflicts = Joyline::ConflictChecker::ElementAssignmentConflicts(check);
    Joyline::PlayerSaveData* saved = player->GetSaveData(true);
    char line[320];
    // The converted strings are temporaries that last until the end of this statement, long enough
    // for the c_str() pointers. A line too long for the buffer is cut, not overrun.
    std::snprintf(line, sizeof(line),
                  "Remapping services: %s (type %s) binds Reverse to %s; moving it to %s conflicts with %d binding(s); "
                  "it stores %d map record(s), %d input behaviour(s) and a calibration of %d axes",
                  Nuvra::Vorpex::StringToUtf8(pad->get_name()).c_str(),
                  Nuvra::Vorpex::StringToUtf8(pad->get_hardwareTypeGuid()).c_str(),
                  Nuvra::Vorpex::StringToUtf8(binding->get_elementIdentifierName()).c_str(),
                  Nuvra::Vorpex::StringToUtf8(pad->GetElementName(1, kPadButtonB)).c_str(), conflicts->GetLength(),
                  saved->get_mapSaveRecordCount(), saved->get_behaviorCount(),
                  pad->get_calibrationMap()->get_axisCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void Spinner::Update()
{
    Joyline::ControllerManager* controllers = Joyline::JoylineKit::get_controllers();
    const int32_t joysticks = controllers != nullptr ? controllers->get_joystickCount() : 0;
    // Fires when the count goes from none to some. Going from 0 to 1 reports and from 1 to 2 does
    // not, but unplugging all and connecting one again does.
    if (joysticksSeen == 0 && joysticks > 0)
        ReportInputRemapping();
    // Stored after the comparison, which needs the count from the frame before.
    joysticksSeen = joysticks;
    if (const char* cause = ReverseRequest())
    {
        // Flipped before the rotation below, so the new direction already holds in this frame: 90
        // becomes -90.
        degreesPerSecond = -degreesPerSecond;
        char line[120];
        std::snprintf(line, sizeof(line), "Spinner reversed by %s at frame %d: %.1f degrees a second", cause,
                      NuvraEngine::Time::get_frameCount(), static_cast<double>(degreesPerSecond));
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    }
    NuvraEngine::Transform* transform = get_transform();
    // Scaling by the frame's time keeps the speed independent of the frame rate. At 90 degrees a
    // second, a frame of 0.02 seconds turns the object by 1.8 degrees.
    transform->Rotate(NuvraEngine::Vector3(0.0f, degreesPerSecond * NuvraEngine::Time::get_deltaTime(), 0.0f));
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    // Placed after the rotation, so turning the log off does not stop the spinner.
    if (logEvery <= 0 || frame % logEvery != 0)
        return;
    char line[160];
    std::snprintf(line, sizeof(line), "Spinner frame %d time %.4f angle %.2f steps %d", frame,
                  static_cast<double>(NuvraEngine::Time::get_time()),
                  static_cast<double>(transform->get_localEulerAngles().y), stepsTaken);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void Spinner::ReportGraphics()
{
    using NuvraEngine::RenderTexture;
    NuvraEngine::Shader* clear = NuvraEngine::Shader::Find(Nuvra::Vorpex::NewString("Hidden/InternalClear"));
    RenderTexture* target = RenderTexture::GetTemporary(64, 32, 16);
    // The object test comes first, so Create is not called on a missing target.
    const bool created = NuvraEngine::Object::op_Implicit(target) && target->Create();
    // Both stay 0 when no target was created, and the log line then ends in "0x0".
    int32_t width = 0, height = 0;
    if (created)
    {
        // Drawn into, then read back from while active.
        RenderTexture* previous = RenderTexture::get_active();
        // ReadPixels takes its pixels from the active render texture, so the target must be active
        // before the read.
        RenderTexture::set_active(target);
        NuvraEngine::Texture2D* copy = NuvraEngine::Texture2D::New(64, 32);
        copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, 64.0f, 32.0f), 0, 0, false);
        width = copy->get_width();
        height = copy->get_height();
        // The earlier target is put back before the temporary one is released, so a released
        // texture is not left active.
        RenderTexture::set_active(previous);
        NuvraEngine::Object::Destroy(copy);
        RenderTexture::ReleaseTemporary(target);
    }
    char line[160];
    std::snprintf(line, sizeof(line), "Graphics: Shader.Find found %s; temporary render texture %s, read back %dx%d",
                  NuvraEngine::Object::op_Implicit(clear) ? "Hidden/InternalClear" : "nothing",
                  created ? "created" : "not created", width, height);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));

    // A small texture filled pixel by pixel and read back as a whole.
    NuvraEngine::Texture2D* swatch = NuvraEngine::Texture2D::New(2, 2);
    const NuvraEngine::Color colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // Fills row by row: i = 2 gives x 0 and y 1, the blue pixel. GetPixels is read in the same
    // order, so the colours should be logged in the order of the array above.
    for (int32_t i = 0; i < 4; ++i)
        swatch->SetPixel(i % 2, i / 2, colors[i]);
    swatch->Apply();
    System::ArrayOf<NuvraEngine::Color>* pixels = swatch->GetPixels();
    int written = std::snprintf(line, sizeof(line), "Graphics: 2x2 texture reads back");
    // snprintf returns the length it wanted, which can exceed the buffer. Checking written before
    // each pass keeps the write position inside the line and the remaining size from wrapping
    // round. Null pixels leave just the heading.
    for (int32_t i = 0; pixels != nullptr && i < pixels->GetLength() && written > 0 && written < int(sizeof(line)); ++i)
        written += std::snprintf(line + written, sizeof(line) - size_t(written), " (%g,%g,%g,%g)", (*pixels)[i].r,
                                 (*pixels)[i].g, (*pixels)[i].b, (*pixels)[i].a);
    NuvraEngine::Object::Destroy(swatch);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

// A coroutine without an end: it hands the engine a wait, and counts a step each time it is
// resumed.
Nuvra::Vorpex::ManagedEnumerator Spinner::StepEveryHalfSecond()
{
    for (;;)
    {
        co_yield NuvraEngine::WaitForSeconds::New(kStepSeconds);
        // Counted after the wait, so the first step comes half a second in and not at once. After
        // two seconds the count is about 4, as a wait can only end on a frame.
        ++stepsTaken;
    }
}
} // namespace Game

// The speed and the log interval are public fields; the two counters are run-time state and are
// not stored.
VORPEX_BEGIN_CLASS(Game::Spinner, "Game", "Spinner", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(degreesPerSecond, kFieldPublic)
    VORPEX_FIELD(logEvery, kFieldPublic)
    VORPEX_FIELD(stepsTaken, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(joysticksSeen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
