#pragma once
// ThreadedDisplayList: device commands recorded once by a threaded device
// client (between its BeginRecording and EndRecording) and played many
// times. Its patch records name the places in the recorded bytes that hold
// shader values; each Call looks those values up again, in the given
// property sheet or among the device's built-in values, so one recording
// serves every material state that shares its commands.
//
//   if (client.BeginRecording())
//   {
//       ... device calls ...
//       ThreadedDisplayList* list = nullptr;
//       if (client.EndRecording(&list, sheet))   // played once here
//       {
//           list->Call(otherSheet);              // played again, patched
//           list->Release(kMemGfxDevice);
//       }
//   }
//
// Lookups run on the calling thread; patching and playing run where the
// commands are performed (the worker's thread behind a threaded client).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/GpuProgramParameters.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class GfxDeviceClient;
class ShaderPropertySheet;
struct BuiltinShaderParamValues;

// Lists call lists at most this deep: the worker has one reader per level.
inline constexpr int kMaxDisplayListNesting = 4;

class ThreadedDisplayList final : public ThreadSharedObject
{
public:
    explicit ThreadedDisplayList(GfxDeviceClient& client);
    ~ThreadedDisplayList() override;

    // Plays the list with values from the sheet (which may be null).
    void Call(const ShaderPropertySheet* sheet);

    // The bytes the patch values take, kind by kind, and the values for a
    // sheet (in that order: floats, vectors, matrices, textures, integers).
    size_t GetPatchValueSize() const;
    void GatherPatchValues(const ShaderPropertySheet* sheet, const BuiltinShaderParamValues& builtins,
                           uint8_t* destination) const;
    // Writes a block from GatherPatchValues into the command bytes.
    void ApplyPatchValues(const uint8_t* values);
    bool HasPatches() const { return GetPatchValueSize() != 0; }

    dynamic_array<uint8_t> m_Commands;
    ShaderPatchRecords m_Patches;
    bool m_ShadersSet = false;
    bool m_StageFlags[kShaderStageCount] = {};
    int32_t m_AuxSetting = 0;
    // 1 for a list calling none, else one more than the deepest it calls.
    int32_t m_Nesting = 1;
    // The lists this one calls, each holding a reference for as long as
    // this list's bytes can call it.
    std::vector<ThreadedDisplayList*> m_CalledLists;

private:
    GfxDeviceClient& m_Client;
};
} // namespace Nuvra
