/*
 * Gives render tests a software GL context, pixel checks, PNG output and scoped replacements for
 * process-wide state. The scoped classes share a pattern: the constructor saves what is in place
 * and installs its own, and the destructor puts the saved value back, so overlapping scopes must
 * end in reverse order. The scripted driver and the counting thunks are plain functions that GL
 * code calls without a context argument, so their data sits in file-level statics, and two objects
 * of the same kind cannot be active together.
 */
#include "Tests/Support/RenderFixtureGLES.h"

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <type_traits>

namespace Nuvra
{
GLESRenderContext::GLESRenderContext(int32_t width, int32_t height, int32_t renderingAPI)
    : m_Width(width), m_Height(height)
{
    // Both variables must be set before the glue loads and starts the driver, which reads them
    // from the environment. They replace values already there and stay set after the context is
    // gone.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", kRenderTestRasterizerThreads, 1);
    m_Glue = std::make_unique<EGLContextGlue>(width, height);
    m_PreviousGlue = SetGLESContextGlue(m_Glue.get());
    // A failure does not throw; it is kept for IsValid, which a test should check before drawing.
    m_Valid = m_Glue->CreateMasterContextGLES(renderingAPI);
}

GLESRenderContext::~GLESRenderContext()
{
    // The context goes while its glue is still installed. The glue object itself is freed after
    // this body, by which time the previous one is back in place.
    m_Glue->DestroyContext();
    SetGLESContextGlue(m_PreviousGlue);
}

std::vector<uint8_t> GLESRenderContext::ReadBackBuffer() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(m_Width) * m_Height * 4);
    // The entries come straight from the glue, not from an API object's table, so a read-back does
    // not add to the counts of a CountingEntryTable.
    auto readPixels = reinterpret_cast<decltype(&::glReadPixels)>(m_Glue->GetProcAddressGLES("glReadPixels"));
    auto bindFramebuffer =
        reinterpret_cast<decltype(&::glBindFramebuffer)>(m_Glue->GetProcAddressGLES("glBindFramebuffer"));
    auto pixelStore = reinterpret_cast<decltype(&::glPixelStorei)>(m_Glue->GetProcAddressGLES("glPixelStorei"));
    // Framebuffer 0 is the pbuffer's back buffer. This binding and the pack alignment below are
    // not restored, so a test that reads from its own framebuffer afterwards must bind it again.
    bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The vector holds tightly packed rows. Under an alignment of 8, a row of 33 pixels (132
    // bytes) would be padded to 136 and the write would overrun it.
    pixelStore(GL_PACK_ALIGNMENT, 1);
    readPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

testing::AssertionResult ComparePixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                       const std::function<RGBA8(int32_t x, int32_t y)>& expected, int32_t tolerance,
                                       double maxDifferingShare)
{
    // The exact size check keeps the indexing below within the vector.
    if (pixels.size() != static_cast<size_t>(width) * height * 4)
        return testing::AssertionFailure() << "read back " << pixels.size() << " bytes for " << width << " x "
                                           << height;
    int64_t differing = 0;
    std::string first;
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            const RGBA8 e = expected(x, y);
            const int32_t want[4] = {e.r, e.g, e.b, e.a};
            bool same = true;
            for (int c = 0; c < 4; ++c)
                same = same && std::abs(p[c] - want[c]) <= tolerance;
            if (!same)
            {
                // Only the first differing pixel is described, in scan order from the bottom row;
                // the rest are just counted.
                if (differing == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(p[0]) + " " +
                            std::to_string(p[1]) + " " + std::to_string(p[2]) + " " + std::to_string(p[3]) +
                            ", expected " + std::to_string(want[0]) + " " + std::to_string(want[1]) + " " +
                            std::to_string(want[2]) + " " + std::to_string(want[3]);
                ++differing;
            }
        }
    }
    // The limit itself still passes: at 32 x 32 with a share of 0.01, 10 differing pixels (0.0098)
    // pass and 11 (0.0107) fail. A share of 0.0 allows none.
    const double share = static_cast<double>(differing) / (static_cast<double>(width) * height);
    if (share > maxDifferingShare)
        return testing::AssertionFailure() << differing << " pixels differ beyond " << tolerance << "; first "
                                           << first;
    return testing::AssertionSuccess();
}

std::string GetRenderOutputFolder()
{
    const std::filesystem::path folder = std::filesystem::current_path() / "RenderOutput";
    // The error-code overload does not throw. The error is dropped here, and a missing folder then
    // shows up when WriteRenderPNG cannot open its file.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

testing::AssertionResult WriteRenderPNG(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                        const std::string& suffix)
{
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Surplus bytes are accepted and ignored; only a buffer too short for the encoder to read is
    // refused.
    if (pixels.size() < rowBytes * static_cast<size_t>(height))
        return testing::AssertionFailure() << "too few pixels for " << width << "x" << height;
    // Images keep the bottom row first, as read back; the encoder writes the
    // file top row first.
    const ImageRef image(width, height, static_cast<int32_t>(rowBytes), kTexFormatRGBA32,
                         const_cast<uint8_t*>(pixels.data()));
    dynamic_array<uint8_t> png(kMemTempAlloc);
    if (!EncodeImageToPNG(image, png))
        return testing::AssertionFailure() << "the PNG encoder refused the image";
    // This is null when no test is running, and the file is then named "render".
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "render";
    // Parameterised names carry slashes; the file stays in the folder.
    std::replace(name.begin(), name.end(), '/', '_');
    if (!suffix.empty())
        name += "." + suffix;
    const std::string path = GetRenderOutputFolder() + "/" + name + ".png";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A stream that failed to open also fails the write, so this one check covers both.
    if (!out)
        return testing::AssertionFailure() << "could not write " << path;
    return testing::AssertionSuccess();
}

ScopedCommandLine::ScopedCommandLine(std::vector<std::string> arguments)
    : m_Arguments(std::move(arguments)), m_SavedCount(GetCommandLineArgumentCount()),
      m_SavedVector(GetCommandLineArgumentVector())
{
    // The pointers refer to the strings in m_Arguments, which must not change while the command
    // line is installed.
    for (const std::string& argument : m_Arguments)
        m_Pointers.push_back(argument.c_str());
    SetupCommandLine(static_cast<int>(m_Pointers.size()), m_Pointers.data());
}

ScopedCommandLine::~ScopedCommandLine()
{
    // Only the pointer to the old vector was saved, not its strings, so its owner has to outlive
    // this scope.
    SetupCommandLine(m_SavedCount, m_SavedVector);
}

namespace
{
const ScriptedDriverTable* s_Table = nullptr;
// A copy of the table taken before the hooks go in. Falling through to the API object's own table
// would call the hook again without end.
GLESFunctions s_RealDriver;
std::string s_JoinedExtensions;

const GLubyte* GL_APIENTRY ScriptedGetString(GLenum name)
{
    switch (name)
    {
    case GL_VENDOR: return reinterpret_cast<const GLubyte*>(s_Table->vendor.c_str());
    case GL_RENDERER: return reinterpret_cast<const GLubyte*>(s_Table->renderer.c_str());
    case GL_VERSION: return reinterpret_cast<const GLubyte*>(s_Table->version.c_str());
    case GL_EXTENSIONS:
        // An empty list answers an empty string, while an absent one answers null.
        return s_Table->extensions ? reinterpret_cast<const GLubyte*>(s_JoinedExtensions.c_str()) : nullptr;
    default: return s_RealDriver.glGetString(name);
    }
}

const GLubyte* GL_APIENTRY ScriptedGetStringi(GLenum name, GLuint index)
{
    if (name != GL_EXTENSIONS)
        return s_RealDriver.glGetStringi(name, index);
    // Past the end the answer is null, and no GL error is raised.
    if (!s_Table->extensions || index >= s_Table->extensions->size())
        return nullptr;
    return reinterpret_cast<const GLubyte*>((*s_Table->extensions)[index].c_str());
}

void GL_APIENTRY ScriptedGetIntegerv(GLenum name, GLint* value)
{
    // The count follows the extension list unless the table gives GL_NUM_EXTENSIONS itself, in
    // which case the lookup below returns that number.
    if (name == GL_NUM_EXTENSIONS && s_Table->integers.count(name) == 0)
    {
        *value = s_Table->extensions ? static_cast<GLint>(s_Table->extensions->size()) : 0;
        return;
    }
    auto found = s_Table->integers.find(name);
    if (found != s_Table->integers.end())
        *value = found->second;
    else
        s_RealDriver.glGetIntegerv(name, value);
}

std::unique_ptr<ScriptedDriverTable> s_OwnedTable;

// Counting thunks: one per entry, each with the entry's own signature.
int64_t s_Counts[kGLESFunctionCount];
void* s_Originals[kGLESFunctionCount];

template <int32_t Index, class Pointer>
struct CountingThunk;
// A bare GL function pointer has no room for an index, so the index is a template argument: each
// entry gets its own Call, with the result and argument types taken from its pointer type.
template <int32_t Index, class Result, class... Arguments>
struct CountingThunk<Index, Result (*)(Arguments...)>
{
    static Result GL_APIENTRY Call(Arguments... arguments)
    {
        ++s_Counts[Index];
        return reinterpret_cast<Result (*)(Arguments...)>(s_Originals[Index])(arguments...);
    }
};
} // namespace

ScopedScriptedDriver::ScopedScriptedDriver(GLInterfaceGLES& api, ScriptedDriverTable table)
    : m_Api(api), m_Saved(api.m_Functions)
{
    // The statics are filled before the hooks are installed, because a hook reads s_Table on its
    // first call.
    s_OwnedTable = std::make_unique<ScriptedDriverTable>(std::move(table));
    s_Table = s_OwnedTable.get();
    s_RealDriver = api.m_Functions;
    // The string outlives each scope, so it starts afresh. Names are joined by single spaces: "A"
    // and "B" give "A B".
    s_JoinedExtensions.clear();
    if (s_Table->extensions)
        for (const std::string& name : *s_Table->extensions)
            s_JoinedExtensions += (s_JoinedExtensions.empty() ? "" : " ") + name;
    api.m_Functions.glGetString = ScriptedGetString;
    api.m_Functions.glGetStringi = ScriptedGetStringi;
    api.m_Functions.glGetIntegerv = ScriptedGetIntegerv;
}

ScopedScriptedDriver::~ScopedScriptedDriver()
{
    // Only the three hooked entries are put back, so changes made to other entries during the
    // scope remain. The table is freed last, once the hooks can no longer be reached through the
    // API object.
    m_Api.m_Functions.glGetString = m_Saved.glGetString;
    m_Api.m_Functions.glGetStringi = m_Saved.glGetStringi;
    m_Api.m_Functions.glGetIntegerv = m_Saved.glGetIntegerv;
    s_Table = nullptr;
    s_OwnedTable.reset();
}

CountingEntryTable::CountingEntryTable(GLInterfaceGLES& api) : m_Api(api), m_Saved(api.m_Functions)
{
    // The counts are shared statics and may still hold those of an earlier object.
    Reset();
    // All originals are taken before any entry is replaced; read later, an entry would yield its
    // own thunk, which would then call itself.
    for (int32_t index = 0; index < kGLESFunctionCount; ++index)
        s_Originals[index] = GetGLESFunctionPointer(api.m_Functions, index);
// The .def file expands this once per entry. Null entries are skipped, so code that tests an entry
// for null still sees it as missing.
#define GLES_CORE(name, type)                                                                                         \
    if (api.m_Functions.name != nullptr)                                                                              \
        api.m_Functions.name = &CountingThunk<kGLESFunc_##name, type>::Call;
#define GLES_EXTRA(name, type) GLES_CORE(name, type)
#include "Runtime/GfxDevice/GLES/ApiFuncGLES.def"
}

CountingEntryTable::~CountingEntryTable()
{
    // The whole table goes back, including any entry changed by others during the scope.
    m_Api.m_Functions = m_Saved;
}

int64_t CountingEntryTable::Count(int32_t functionIndex) const
{
    return s_Counts[functionIndex];
}

int64_t CountingEntryTable::Count(const char* name) const
{
    for (int32_t index = 0; index < kGLESFunctionCount; ++index)
        if (std::strcmp(GetGLESFunctionName(index), name) == 0)
            return s_Counts[index];
    // An unknown name fails the test but does not stop it; -1 cannot be mistaken for a real count.
    ADD_FAILURE() << "no entry named " << name;
    return -1;
}

int64_t CountingEntryTable::Total() const
{
    int64_t total = 0;
    for (int64_t count : s_Counts)
        total += count;
    return total;
}

std::string CountingEntryTable::Describe() const
{
    std::string text;
    for (int32_t index = 0; index < kGLESFunctionCount; ++index)
        if (s_Counts[index] != 0)
            text += std::string(GetGLESFunctionName(index)) + " x" + std::to_string(s_Counts[index]) + "\n";
    return text;
}

void CountingEntryTable::Reset()
{
    for (int64_t& count : s_Counts)
        count = 0;
}
} // namespace Nuvra
