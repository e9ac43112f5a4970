#pragma once
// The shell's OpenGL ES glue as the device layer sees it: the context
// operations the GLES device and the API layer call, and the lookup of GL
// entry points by name. One implementation (the EGL glue of Classes/GLES)
// answers all of them; until one is installed the null glue answers "no
// context" everywhere.
//
//   EGLContextGlue glue(64, 64);              // Classes/GLES
//   SetGLESContextGlue(&glue);
//   if (GetGLESContextGlue().CreateMasterContextGLES(3)) ...

#include <cstdint>

namespace Nuvra
{
class GLESContextGlue
{
public:
    virtual ~GLESContextGlue() = default;

    // Creates the master context for the rendering API (2: OpenGL ES 2.0,
    // otherwise 3) and the main display's surface, and makes it current.
    // False when no context could be made.
    virtual bool CreateMasterContextGLES(int32_t renderingAPI) = 0;
    // Makes the main context current; answers 1.
    virtual int32_t ActivateMainContextGLES() = 0;
    // Makes no context current.
    virtual void ClearCurrentContextGLES() = 0;
    // Native context handles (null when there is none).
    virtual void* GetCurrentContextGLES() = 0;
    virtual void* GetMasterContextGLES() = 0;
    virtual void* GetMainContextGLES() = 0;
    // Hands the finished frame of the main display on.
    virtual void PresentFrameGLES() = 0;
    // The address of a GL entry point, null when the driver has none.
    virtual void* GetProcAddressGLES(const char* name) = 0;
};

// The installed glue, or the null glue.
GLESContextGlue& GetGLESContextGlue();
// Installs a glue (null: back to the null glue); answers the one replaced.
GLESContextGlue* SetGLESContextGlue(GLESContextGlue* glue);
} // namespace Nuvra
