/*
 * Keeps one slot for the GLES glue, starting out with a null object that reports no context, so
 * callers get a usable reference before any glue is installed.
 */
#include "Runtime/GfxDevice/GLES/ContextGLES.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullContextGlue final : public GLESContextGlue
{
public:
    bool CreateMasterContextGLES(int32_t) override { return false; }
    int32_t ActivateMainContextGLES() override { return 1; }
    void ClearCurrentContextGLES() override {}
    void* GetCurrentContextGLES() override { return nullptr; }
    void* GetMasterContextGLES() override { return nullptr; }
    void* GetMainContextGLES() override { return nullptr; }
    void PresentFrameGLES() override {}
    void* GetProcAddressGLES(const char*) override { return nullptr; }
};

NullContextGlue s_NullGlue;
// constinit forces static initialisation, so code run by other files' dynamic initialisers already
// finds the slot constructed.
constinit ServiceSlot<GLESContextGlue> s_Glue(s_NullGlue);
} // namespace

GLESContextGlue& GetGLESContextGlue()
{
    return s_Glue.Get();
}

GLESContextGlue* SetGLESContextGlue(GLESContextGlue* glue)
{
    return s_Glue.Install(glue);
}
} // namespace Nuvra
