/*
 * Creates one shared state on first use, hands out the same object until clean-up, and then
 * deletes it. Each state owns its property sheet from construction to destruction.
 */
#include "Runtime/Shaders/GlobalShaderState.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace Nuvra
{
namespace
{
GlobalShaderState* s_GlobalState = nullptr;

void DestroyAtCleanup(void*)
{
    GlobalShaderState::Destroy();
}

InitCleanupRegistration s_GlobalShaderStateRegistration(nullptr, &DestroyAtCleanup, 0, nullptr);
} // namespace

GlobalShaderState::GlobalShaderState() : m_Properties(NUVRA_NEW(ShaderPropertySheet, kMemShader)(kMemShader)) {}

GlobalShaderState::~GlobalShaderState()
{
    m_Properties->Release(kMemShader);
}

GlobalShaderState& GlobalShaderState::Get()
{
    if (s_GlobalState == nullptr)
        s_GlobalState = NUVRA_NEW(GlobalShaderState, kMemShader)();
    return *s_GlobalState;
}

void GlobalShaderState::Destroy()
{
    NUVRA_DELETE(s_GlobalState, kMemShader);
    // Resetting the pointer lets a later Get build a fresh state instead of returning the deleted
    // one.
    s_GlobalState = nullptr;
}

void GlobalShaderState::CopyFrom(const GlobalShaderState& other)
{
    m_Word = other.m_Word;
    m_Keywords = other.m_Keywords;
    // Copies the sheet's contents, not its pointer, because each state releases its own sheet.
    m_Properties->CopyFrom(*other.m_Properties);
}
} // namespace Nuvra
