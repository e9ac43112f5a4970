#pragma once
// What the engine asks about the machine it runs on: identifiers, names,
// operating system, processor count and type, memory and preferred
// language, each asked of the system once and kept for the process. On
// Linux the machine model and the system name and version come from
// uname, memory from the kernel's figures, the language from the locale,
// and the two identifiers are generated once and kept in the preferences.
// The device-generation and language tables classify the mobile model and
// language texts; as pure functions they answer for any text.
//
//   int32_t cores = GetProcessorCount();
//   EngineString os = GetOperatingSystem();           // "Linux 6.1.0-13-amd64"
//   int32_t generation = DeviceGenerationForModel("iPhone7,1");   // 22
//
// First calls come from the main thread; later reads of the kept answers
// may come from any thread.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
inline constexpr int32_t kSystemLanguageUnknown = 42;

// The tables over texts. A null model is an unrecognised device (0).
int32_t DeviceGenerationForModel(const char* model);
// Screen density of a device generation; 0 for generations not listed.
float DeviceDPIForGeneration(int32_t generation);
// Null: no preferred language (unknown).
int32_t SystemLanguageForCode(const char* language);
bool IsStylusCapableGeneration(int32_t generation);

// The queries: texts are kept for the process; null when the system gives none.
const char* DeviceAdvertisingIdentifier();
bool DeviceAdvertisingTrackingEnabled();
const char* DeviceVendorIdentifier();
const char* DeviceName();
const char* DeviceSystemName();
const char* DeviceSystemVersion();
const char* DeviceMachineModel();
int32_t DeviceProcessorCount();
const char* DevicePreferredLanguage();
int32_t DeviceGeneration();
bool DeviceIsStylusCapable();

// The engine's entry points over them.
const char* GetDeviceModel();
const char* GetDeviceUniqueIdentifier();
const char* GetDeviceName();
const char* GetSystemName();
const char* GetSystemVersion();
// Name and version joined by one blank.
EngineString GetOperatingSystem();
// The machine's architecture name; "UNKNOWN" when the system gives none.
EngineString GetProcessorType();
int32_t GetProcessorFrequency();
int32_t GetSystemMemorySize();
int32_t GetSystemLanguage();
int32_t GetDeviceGeneration();
} // namespace Nuvra
