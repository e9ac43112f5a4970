/*
 * Registers the integration's managed classes in one call by touching each type's VorpexClass().
 */
#include "Kits/EventAudio/Integration/RegisterEventAudioIntegrationClasses.h"

#include "Kits/EventAudio/Integration/EventAsset.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"

namespace Nuvra
{
// Value types come first, with BufferInfo ahead of BufferUsage, which embeds two of them; then the
// wrappers, and last the asset, utility and manager classes. A new managed type of this
// integration needs its own line here to be registered by this call.
void RegisterEventAudioIntegrationClasses()
{
    ::EventAudio::ID::VorpexClass();
    ::EventAudio::Attributes3D::VorpexClass();
    ::EventAudio::ParameterDescription::VorpexClass();
    ::EventAudio::BufferInfo::VorpexClass();
    ::EventAudio::BufferUsage::VorpexClass();
    ::EventAudio::CPUUsage::VorpexClass();
    ::EventAudio::EventInstance::VorpexClass();
    ::EventAudio::ParameterInstance::VorpexClass();
    ::EventAudio::VCA::VorpexClass();
    ::EventAudio::Bus::VorpexClass();
    ::EventAudio::LowLevelSystem::VorpexClass();
    ::EventAudio::StudioSystem::VorpexClass();
    ::EventAudio::EventAsset::VorpexClass();
    ::EventAudio::RuntimeUtils::VorpexClass();
    ::EventAudio::RuntimeManager::VorpexClass();
}
} // namespace Nuvra
