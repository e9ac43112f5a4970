/*
 * Asks for the managed classes of the player's services in a single pass: time, preferences,
 * profiling, resources, application, scenes, text assets and VR settings. The device service
 * classes have a registration function of their own, which is called last.
 */
#include "ScriptingAPI/Platform/PlayerServiceClasses.h"

#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"
#include "ScriptingAPI/Platform/DeviceServices.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Profiler.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/VR/VRSettings.h"

namespace NuvraEngine
{
void RegisterPlayerServiceClasses()
{
    Time::VorpexClass();
    PlayerPrefs::VorpexClass();
    // The PlayerPrefs setters raise this type, so it is registered along with the class that needs
    // it.
    PlayerPrefsWriteException::VorpexClass();
    Profiler::VorpexClass();
    AsyncOperation::VorpexClass();
    Resources::VorpexClass();
    ResourceRequest::VorpexClass();
    Application::VorpexClass();
    Application::LogCallback::VorpexClass();
    Nuvra::Vorpex::ClassOf<PlatformCode>();
    Nuvra::Vorpex::ClassOf<InternetReachability>();
    SceneManagement::SceneManager::VorpexClass();
    SceneManagement::Scene::VorpexClass();
    Nuvra::Vorpex::ClassOf<SceneManagement::LoadSceneMode>();
    TextAsset::VorpexClass();
    VR::VRSettings::VorpexClass();
    iOS::RegisterDeviceServiceClasses();
}
} // namespace NuvraEngine
