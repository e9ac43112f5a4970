/*
 * Holds one macro table of stream commands and expands it into an enum of ids and a compile-time
 * lookup of the publish flag, so that a command is added or changed in one row. A consumer defines
 * a macro with the five row parameters, passes it to the table and undefines it again. The twelve
 * rows that wait also publish, because the render side cannot answer a command it has not been
 * shown. The client's methods pick their route from their own flags and call Submit themselves, so
 * a changed row has to be matched there.
 */
#pragma once
// GfxCommands: the one table of the commands the device client writes into
// its stream (and that the render-side replay reads): id, whether the
// client publishes the stream right after it, whether it waits for the
// render side's answer, and when the client records it instead of calling
// the real device. The writer, the test decoder and the replay all expand
// this table; an id not in it is never written.
//
//   switch (command) { case kGfxCmd_SetWorldMatrix: ... }
//   if (GetGfxCommandInfo(id)->m_Wait) ...

#include <cstdint>

namespace Nuvra
{
// When a command is recorded rather than passed to the real device.
enum GfxCommandCondition : uint8_t
{
    // In the client the test for these rows is m_Recording, which starts out equal to the threaded
    // setting and is also raised between BeginRecording and EndRecording. An unthreaded client
    // therefore writes them only while it captures a display list, and calls the real device the
    // rest of the time.
    kGfxWhenRecording = 0, // while the client's recording flag is set
    // The test here is m_Threaded, which capturing a display list does not change. An unthreaded
    // client that is capturing a list still sends a call such as DrawBuffers straight to the real
    // device, so the list holds no command for it. DestroyGpuProgram adds a second test and also
    // goes direct when it is called on the render thread.
    kGfxWhenThreaded = 1,  // whenever a worker replays the stream
    // Five rows use this: SetTextureParams and the uploads of 2D, 2D sub-rectangle, cube and 3D
    // textures. The client tests m_Threaded || m_Recording for them, so an unthreaded client that
    // is capturing a list writes them too, where a kGfxWhenThreaded row would go direct.
    kGfxWhenEither = 2,    // threaded or recording
    // Only Quit and EndOfDisplayList carry it. The client's destructor writes Quit when it has a
    // worker, and EndRecording writes EndOfDisplayList to close the captured stream. Neither comes
    // from a device call, so there is no direct route to choose instead.
    kGfxWhenSpecial = 3,   // written by the client's own life cycle
};

// X(name, id, publish, wait, condition)
#define NUVRA_GFX_COMMANDS(X)                                                                              \
    X(InvalidateState, 10001, 0, 0, kGfxWhenRecording)                                                     \
    X(SetIntSetting, 10003, 0, 0, kGfxWhenRecording)                                                       \
    X(Clear, 10004, 1, 0, kGfxWhenRecording)                                                               \
    X(SetInvertCulling, 10005, 0, 0, kGfxWhenRecording)                                                    \
    X(SetForceCullMode, 10006, 0, 0, kGfxWhenRecording)                                                    \
    X(SetInvertProjection, 10007, 0, 0, kGfxWhenRecording)                                                 \
    X(BlendBarrier, 10008, 0, 0, kGfxWhenRecording)                                                        \
    X(CreateBlendState, 10009, 1, 0, kGfxWhenRecording)                                                    \
    X(CreateDepthState, 10010, 1, 0, kGfxWhenRecording)                                                    \
    X(CreateStencilState, 10011, 1, 0, kGfxWhenRecording)                                                  \
    X(CreateRasterState, 10012, 1, 0, kGfxWhenRecording)                                                   \
    X(SetBlendState, 10013, 0, 0, kGfxWhenRecording)                                                       \
    X(SetDepthState, 10014, 0, 0, kGfxWhenRecording)                                                       \
    X(SetStencilState, 10015, 0, 0, kGfxWhenRecording)                                                     \
    X(SetRasterState, 10016, 0, 0, kGfxWhenRecording)                                                      \
    X(SetSRGBWrite, 10017, 0, 0, kGfxWhenRecording)                                                        \
    X(SetWorldMatrix, 10018, 0, 0, kGfxWhenRecording)                                                      \
    X(SetViewMatrix, 10019, 0, 0, kGfxWhenRecording)                                                       \
    X(SetProjectionMatrix, 10020, 0, 0, kGfxWhenRecording)                                                 \
    X(SetLODFade, 10021, 0, 0, kGfxWhenRecording)                                                          \
    X(SetInvertedWinding, 10022, 0, 0, kGfxWhenRecording)                                                  \
    X(SetViewport, 10023, 0, 0, kGfxWhenRecording)                                                         \
    X(SetScissorRect, 10024, 0, 0, kGfxWhenRecording)                                                      \
    X(DisableScissor, 10025, 0, 0, kGfxWhenRecording)                                                      \
    X(SetTextures, 10026, 0, 0, kGfxWhenRecording)                                                         \
    X(SetTextureParams, 10027, 1, 0, kGfxWhenEither)                                                       \
    X(SetShaderPropertiesCopied, 10028, 0, 0, kGfxWhenRecording)                                           \
    X(SetShaderPropertiesShared, 10029, 0, 0, kGfxWhenRecording)                                           \
    X(CreateGpuProgram, 10030, 1, 1, kGfxWhenThreaded)                                                     \
    X(SetShadersMainThread, 10031, 0, 0, kGfxWhenRecording)                                                \
    X(DestroySubProgram, 10032, 0, 0, kGfxWhenRecording)                                                   \
    X(RegisterConstantBuffer, 10033, 0, 0, kGfxWhenRecording)                                              \
    X(EndAllGeometryJobs, 10034, 1, 0, kGfxWhenThreaded)                                                   \
    X(EndGeometryJob, 10035, 0, 0, kGfxWhenThreaded)                                                       \
    X(ScheduleGeometryJobs, 10036, 1, 0, kGfxWhenThreaded)                                                 \
    X(ScheduleDynamicVBOGeometryJob, 10037, 1, 0, kGfxWhenThreaded)                                        \
    X(BeginDynamicBatching, 10038, 0, 0, kGfxWhenThreaded)                                                 \
    X(AddBatchStats, 10039, 0, 0, kGfxWhenThreaded)                                                        \
    X(DynamicBatchMesh, 10040, 1, 0, kGfxWhenThreaded)                                                     \
    X(EndDynamicBatching, 10041, 1, 0, kGfxWhenThreaded)                                                   \
    X(AddDrawCallStats, 10042, 0, 0, kGfxWhenThreaded)                                                     \
    X(CountSetPassCall, 10043, 0, 0, kGfxWhenThreaded)                                                     \
    X(ReleaseSharedMeshData, 10044, 0, 0, kGfxWhenThreaded)                                                \
    X(ReleaseSharedTextureData, 10045, 0, 0, kGfxWhenThreaded)                                             \
    X(ReleaseSharedRenderData, 10046, 0, 0, kGfxWhenThreaded)                                              \
    X(CreateGPUSkinPoseBuffer, 10047, 1, 0, kGfxWhenThreaded)                                              \
    X(DeleteGPUSkinPoseBuffer, 10048, 1, 0, kGfxWhenThreaded)                                              \
    X(UpdateSkinPoseBuffer, 10049, 1, 0, kGfxWhenThreaded)                                                 \
    X(SkinOnGPU, 10050, 1, 0, kGfxWhenThreaded)                                                            \
    X(CreateColorSurfacePlatform, 10051, 0, 0, kGfxWhenRecording)                                          \
    X(CreateDepthSurfacePlatform, 10052, 0, 0, kGfxWhenRecording)                                          \
    X(DestroySurfacePlatform, 10053, 0, 0, kGfxWhenRecording)                                              \
    X(DiscardContents, 10054, 0, 0, kGfxWhenRecording)                                                     \
    X(SetRenderTargets, 10055, 1, 0, kGfxWhenRecording)                                                    \
    X(ResolveColorSurface, 10056, 0, 0, kGfxWhenRecording)                                                 \
    X(ResolveDepthIntoTexture, 10057, 0, 0, kGfxWhenRecording)                                             \
    X(SetRenderSurfaceParams, 10058, 0, 0, kGfxWhenRecording)                                              \
    X(RegisterNativeTexture, 10059, 1, 0, kGfxWhenRecording)                                               \
    X(UnregisterNativeTexture, 10060, 1, 0, kGfxWhenRecording)                                             \
    X(UploadTexture2D, 10061, 1, 0, kGfxWhenEither)                                                        \
    X(UploadTextureSubData2D, 10062, 1, 0, kGfxWhenEither)                                                 \
    X(UploadTextureCube, 10063, 1, 0, kGfxWhenEither)                                                      \
    X(UploadTexture3D, 10064, 1, 0, kGfxWhenEither)                                                        \
    X(DeleteTexture, 10065, 0, 0, kGfxWhenRecording)                                                       \
    X(CreateSparseTexture, 10066, 1, 1, kGfxWhenRecording)                                                 \
    X(UploadSparseTextureTile, 10067, 0, 0, kGfxWhenRecording)                                             \
    X(BeginFrame, 10068, 0, 0, kGfxWhenRecording)                                                          \
    X(EndFrame, 10069, 0, 0, kGfxWhenRecording)                                                            \
    X(PresentToDisplay, 10070, 1, 0, kGfxWhenRecording)                                                    \
    X(FinishRendering, 10072, 1, 1, kGfxWhenRecording)                                                     \
    X(InsertCPUFence, 10073, 1, 0, kGfxWhenThreaded)                                                       \
    X(ImmediateVertex, 10074, 1, 0, kGfxWhenRecording)                                                     \
    X(ImmediateNormal, 10075, 0, 0, kGfxWhenRecording)                                                     \
    X(ImmediateColor, 10076, 0, 0, kGfxWhenRecording)                                                      \
    X(ImmediateTexCoordAll, 10077, 0, 0, kGfxWhenRecording)                                                \
    X(ImmediateTexCoord, 10078, 0, 0, kGfxWhenRecording)                                                   \
    X(ImmediateBegin, 10079, 1, 0, kGfxWhenRecording)                                                      \
    X(ImmediateEnd, 10080, 1, 0, kGfxWhenRecording)                                                        \
    X(CaptureScreenshot, 10081, 1, 1, kGfxWhenRecording)                                                   \
    X(ReadbackImage, 10082, 1, 1, kGfxWhenRecording)                                                       \
    X(GrabIntoRenderTexture, 10083, 1, 0, kGfxWhenRecording)                                               \
    X(SetActiveContext, 10084, 1, 1, kGfxWhenRecording)                                                    \
    X(ResetFrameStats, 10085, 0, 0, kGfxWhenRecording)                                                     \
    X(BeginFrameStats, 10086, 0, 0, kGfxWhenRecording)                                                     \
    X(EndFrameStats, 10087, 0, 0, kGfxWhenRecording)                                                       \
    X(SaveFrameStats, 10088, 0, 0, kGfxWhenRecording)                                                      \
    X(RestoreFrameStats, 10089, 0, 0, kGfxWhenRecording)                                                   \
    X(SynchronizeStats, 10090, 0, 0, kGfxWhenThreaded)                                                     \
    X(SetGlobalDepthBias, 10091, 0, 0, kGfxWhenRecording)                                                  \
    X(SetWireframe, 10093, 0, 0, kGfxWhenRecording)                                                        \
    X(Quit, 10094, 1, 1, kGfxWhenSpecial)                                                                  \
    X(CreateIndexBuffer, 10095, 1, 0, kGfxWhenRecording)                                                   \
    X(CreateVertexBuffer, 10096, 1, 0, kGfxWhenRecording)                                                  \
    X(DeleteBuffer, 10097, 1, 0, kGfxWhenRecording)                                                        \
    X(UpdateBuffer, 10098, 1, 0, kGfxWhenRecording)                                                        \
    X(EndBufferWrite, 10099, 1, 0, kGfxWhenRecording)                                                      \
    X(GetVertexDeclaration, 10100, 1, 0, kGfxWhenThreaded)                                                 \
    X(DrawBuffers, 10101, 1, 0, kGfxWhenThreaded)                                                          \
    X(DynamicVBOChunkRelease, 10102, 1, 0, kGfxWhenRecording)                                              \
    X(DynamicVBOChunkDraw, 10103, 1, 0, kGfxWhenRecording)                                                 \
    X(BeginDynamicVBOFrame, 10104, 1, 0, kGfxWhenThreaded)                                                 \
    X(CallDisplayList, 10105, 0, 0, kGfxWhenRecording)                                                     \
    X(EndOfDisplayList, 10106, 0, 0, kGfxWhenSpecial)                                                      \
    X(AllocRenderSurface, 10113, 0, 0, kGfxWhenRecording)                                                  \
    X(CopyRenderSurfaceDesc, 10114, 0, 0, kGfxWhenRecording)                                               \
    X(FreeRenderSurface, 10115, 0, 0, kGfxWhenRecording)                                                   \
    X(AcquireThreadOwnership, 10116, 1, 1, kGfxWhenThreaded)                                               \
    X(ReleaseThreadOwnership, 10117, 1, 1, kGfxWhenThreaded)                                               \
    X(RunPluginRenderCallbacks, 10127, 0, 0, kGfxWhenRecording)                                            \
    X(InvokePluginEvent, 10128, 0, 0, kGfxWhenRecording)                                                   \
    X(SetComputeBufferData, 10129, 1, 0, kGfxWhenRecording)                                                \
    X(GetComputeBufferData, 10130, 1, 1, kGfxWhenRecording)                                                \
    X(CopyComputeBufferCount, 10131, 0, 0, kGfxWhenRecording)                                              \
    X(SetRandomWriteTargetTexture, 10132, 0, 0, kGfxWhenRecording)                                         \
    X(SetRandomWriteTargetBuffer, 10133, 0, 0, kGfxWhenRecording)                                          \
    X(ClearRandomWriteTargets, 10134, 0, 0, kGfxWhenRecording)                                             \
    X(CreateComputeProgram, 10135, 1, 0, kGfxWhenRecording)                                                \
    X(DestroyComputeProgram, 10136, 0, 0, kGfxWhenRecording)                                               \
    X(ResolveComputeProgramResources, 10137, 1, 1, kGfxWhenRecording)                                      \
    X(CreateComputeConstantBuffers, 10138, 0, 0, kGfxWhenRecording)                                        \
    X(DestroyComputeConstantBuffers, 10139, 0, 0, kGfxWhenRecording)                                       \
    X(CreateComputeBuffer, 10140, 0, 0, kGfxWhenRecording)                                                 \
    X(DestroyComputeBuffer, 10141, 0, 0, kGfxWhenRecording)                                                \
    X(UpdateComputeConstantBuffers, 10142, 1, 0, kGfxWhenRecording)                                        \
    X(ReleaseComputeProgramResources, 10143, 0, 0, kGfxWhenRecording)                                      \
    X(UpdateComputeResources, 10144, 0, 0, kGfxWhenRecording)                                              \
    X(DispatchComputeProgram, 10145, 0, 0, kGfxWhenRecording)                                              \
    X(DrawNullGeometry, 10146, 0, 0, kGfxWhenRecording)                                                    \
    X(DrawNullGeometryIndirect, 10147, 0, 0, kGfxWhenRecording)                                            \
    X(DestroyGpuProgram, 10149, 0, 0, kGfxWhenThreaded)                                                    \
    X(SetStereoTarget, 10150, 0, 0, kGfxWhenRecording)                                                     \
    X(ForwardToVRDeviceFirst, 10151, 0, 0, kGfxWhenRecording)                                              \
    X(ForwardToVRDeviceSecond, 10152, 0, 0, kGfxWhenRecording)                                             \
    X(ForwardToVRDeviceThird, 10153, 0, 0, kGfxWhenRecording)                                              \
    X(SetTextureName, 10156, 0, 0, kGfxWhenRecording)                                                      \
    X(SetRenderSurfaceName, 10157, 0, 0, kGfxWhenRecording)                                                \
    X(SetBufferName, 10158, 0, 0, kGfxWhenRecording)                                                       \
    X(SetGpuProgramName, 10159, 0, 0, kGfxWhenRecording)                                                   \
    X(SetDisplayTarget, 10160, 1, 0, kGfxWhenRecording)                                                    \
    X(ProcessAsyncUploads, 10161, 1, 0, kGfxWhenRecording)                                                 \
    X(WaitForAsyncUpload, 10162, 1, 1, kGfxWhenRecording)                                                  \
    X(SetBackBufferSurfaces, 10163, 1, 0, kGfxWhenRecording)

// The underlying type is fixed at 32 bits, so the enum has the same size with every compiler. It
// also means that a number without a row can be converted to the enum with defined behaviour,
// which IsPublishingGfxCommand has to cope with.
enum GfxCommand : uint32_t
{
// Turns a row into one enumerator: X(SetWorldMatrix, 10018, 0, 0, kGfxWhenRecording) becomes
// kGfxCmd_SetWorldMatrix = 10018. The ids are spelled out rather than counted up, so inserting or
// removing a row leaves the values of the others alone. Two rows with the same name would not
// compile.
#define NUVRA_GFX_COMMAND_ENUM(name, id, publish, wait, condition) kGfxCmd_##name = id,
    NUVRA_GFX_COMMANDS(NUVRA_GFX_COMMAND_ENUM)
#undef NUVRA_GFX_COMMAND_ENUM
};

// The range from here to kGfxCommandLast spans 163 numbers, of which 142 have a row. Lying inside
// it is therefore no proof that a command exists: 10002, 10071, 10092, 10107 to 10112, 10118 to
// 10126, 10148, 10154 and 10155 have none.
constexpr uint32_t kGfxCommandFirst = 10001;
// The id of the last row, SetBackBufferSurfaces. Nothing at compile time ties the two bounds to
// the table, so a row appended after 10163 needs this number raised by hand. An array indexed by
// id - kGfxCommandFirst needs 163 slots, the last one at 10163 - 10001 = 162.
constexpr uint32_t kGfxCommandLast = 10163;

// A row of the table as data, for code that has only a number at run time. GetGfxCommandInfo gives
// a pointer to one or null, so its result needs a test before it is read unless the id is known to
// have a row.
struct GfxCommandInfo
{
    const char* m_Name;
    // Stored because the gaps keep an entry's position from giving its id: SetIntSetting is the
    // second row, yet its id is 10003 and not 10002.
    uint32_t m_ID;
    // A command with 0 here may stay unseen by the render side until a later Submit. Setters such
    // as SetViewport can wait like that, while Clear and DrawBuffers carry 1, so the render side
    // can start on them and on the setters written before them.
    bool m_Publish;
    // The calling thread stops until the render side has replied. That is needed where the record
    // carries addresses that are valid only during the call, as with the result pointer of
    // CreateGpuProgram, or where the call promises finished work, as FinishRendering does.
    bool m_Wait;
    // Describes the choice but does not make it: in the client each method has its own test of
    // m_Threaded or m_Recording, and the two have to be kept in step.
    GfxCommandCondition m_Condition;
};

// The table entry of an id; null for a reserved id or one outside the table.
const GfxCommandInfo* GetGfxCommandInfo(uint32_t id);
// Every entry, in id order.
const GfxCommandInfo* GetGfxCommandTable(int& count);
} // namespace Nuvra

namespace Nuvra
{
// Whether the client publishes the stream right after a command.
constexpr bool IsPublishingGfxCommand(GfxCommand id)
{
    // The switch doubles as a check of the table. Two rows with the same id would give two equal
    // case labels, which does not compile, whereas the enum alone would accept two enumerators of
    // equal value.
    switch (id)
    {
// One case per row: Clear yields return 1 != 0, which is true, and SetViewport yields return 0 !=
// 0. The comparison turns the column's integer into the bool; the id, wait and condition columns
// are not used here.
#define NUVRA_GFX_COMMAND_PUBLISH(name, id, publish, wait, condition)                                        \
    case kGfxCmd_##name: return publish != 0;
        NUVRA_GFX_COMMANDS(NUVRA_GFX_COMMAND_PUBLISH)
#undef NUVRA_GFX_COMMAND_PUBLISH
    }
    // Reached only for a number that has no row, for example 10002 converted to the enum. Such an
    // id counts as not publishing, so false does not prove that the command exists;
    // GetGfxCommandInfo, which returns null there, tells the two cases apart.
    return false;
}
} // namespace Nuvra
