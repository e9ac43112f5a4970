#include "Runtime/GfxDevice/GLES/SkinningGLES.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/VertexInputGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <map>
#include <set>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kFloatsPerBone = 12;
constexpr int32_t kBytesPerBone = 48;
constexpr int32_t kUniformBufferKind = 8;
constexpr int32_t kBoneTextureFormatRow = 25; // four 32-bit floats per texel
constexpr int kChannelVertex = 0;
constexpr int kChannelNormal = 1;
constexpr int kChannelTexCoord1 = 4;
constexpr int kChannelTexCoord2 = 5;
constexpr int kChannelTangent = 7;
constexpr uint8_t kVertexFormatFloat = 0;
constexpr uint8_t kVertexFormatInteger = 4;

bool IsESLevelGLES(int32_t level)
{
    return level >= 1 && level <= 4;
}

uint32_t UniformLimit(const GraphicsCaps& caps)
{
    const int32_t vectors = caps.maxVertexUniformComponents / 4 - 10;
    return vectors > 0 ? uint32_t(vectors / 3) : 0;
}

int32_t SkinStride(int32_t bonesPerVertex)
{
    return bonesPerVertex == 1 ? 4 : bonesPerVertex == 2 ? 16 : 32;
}

int32_t OutputStride(uint8_t channels)
{
    return 12 + ((channels & kTFChannelNormal) != 0 ? 12 : 0) + ((channels & kTFChannelTangent) != 0 ? 16 : 0);
}
} // namespace

// --- Bone transports ---------------------------------------------------------------------

class TFMethod
{
public:
    explicit TFMethod(int32_t kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    virtual float* GetWritePointer(GLInterfaceGLES& api, int32_t floatCount) = 0;
    virtual void Commit(GLInterfaceGLES& api) = 0;
    virtual void Bind(GLInterfaceGLES& api, int32_t location) = 0;
    virtual void AfterDraw(GLInterfaceGLES& api) = 0;
    virtual bool CanHold(uint32_t bones) const = 0;
    int32_t GetKind() const { return m_Kind; }

private:
    int32_t m_Kind;
};

namespace
{
class UniformTFMethod final : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kTFMethodUniforms) {}
    float* GetWritePointer(GLInterfaceGLES&, int32_t floatCount) override
    {
        m_Data.resize(size_t(floatCount));
        return m_Data.data();
    }
    void Commit(GLInterfaceGLES&) override {}
    void Bind(GLInterfaceGLES& api, int32_t location) override
    {
        GLES_CALL(api, glUniform4fv)(location, GLsizei(m_Data.size() / 4), m_Data.data());
    }
    void AfterDraw(GLInterfaceGLES&) override {}
    bool CanHold(uint32_t bones) const override { return TFMethodCanHoldGLES(GetKind(), bones, GetGraphicsCaps()); }

private:
    std::vector<float> m_Data;
};

class UniformBufferTFMethod final : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kTFMethodUniformBuffer) {}
    ~UniformBufferTFMethod() override { ReleaseBuffer(); }
    float* GetWritePointer(GLInterfaceGLES&, int32_t floatCount) override
    {
        // A fresh pool buffer each update: the GPU may still read the last one.
        ReleaseBuffer();
        const int32_t bytes = floatCount * 4;
        m_Buffer = GetDataBufferPool().AcquireBuffer(bytes, kUniformBufferKind, false);
        m_Mapped = static_cast<float*>(
            m_Buffer->Map(0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        if (m_Mapped != nullptr)
            return m_Mapped;
        // A driver that refuses the mapping gets the rows uploaded instead.
        m_Shadow.resize(size_t(floatCount));
        return m_Shadow.data();
    }
    void Commit(GLInterfaceGLES&) override
    {
        if (m_Buffer == nullptr)
            return;
        if (m_Mapped != nullptr)
            m_Buffer->Unmap();
        else
            m_Buffer->Upload(0, int32_t(m_Shadow.size() * 4), m_Shadow.data());
        m_Mapped = nullptr;
        m_Buffer->MarkWritten();
    }
    void Bind(GLInterfaceGLES& api, int32_t) override
    {
        api.BindUniformBufferBase(0, m_Buffer != nullptr ? m_Buffer->GetBuffer() : 0);
    }
    void AfterDraw(GLInterfaceGLES&) override
    {
        if (m_Buffer != nullptr)
            m_Buffer->MarkUsed();
    }
    bool CanHold(uint32_t bones) const override { return TFMethodCanHoldGLES(GetKind(), bones, GetGraphicsCaps()); }

private:
    void ReleaseBuffer()
    {
        if (m_Buffer == nullptr)
            return;
        if (m_Mapped != nullptr)
            m_Buffer->Unmap();
        m_Mapped = nullptr;
        GetDataBufferPool().ReleaseBuffer(m_Buffer);
        m_Buffer = nullptr;
    }
    DataBufferGLES* m_Buffer = nullptr;
    float* m_Mapped = nullptr;
    std::vector<float> m_Shadow;
};

class TextureTFMethod final : public TFMethod
{
public:
    TextureTFMethod() : TFMethod(kTFMethodTexture) {}
    ~TextureTFMethod() override
    {
        if (GLInterfaceGLES* api = GetCurrentGLInterfaceGLES())
            for (uint32_t& texture : m_Textures)
                if (texture != 0)
                    api->DeleteTexture(texture);
    }
    float* GetWritePointer(GLInterfaceGLES&, int32_t floatCount) override
    {
        m_BoneCount = floatCount / kFloatsPerBone;
        if (m_Data.size() < size_t(floatCount))
            m_Data.resize(size_t(floatCount));
        return m_Data.data();
    }
    void Commit(GLInterfaceGLES& api) override
    {
        uint32_t& texture = m_Textures[m_Current];
        if (m_Heights[m_Current] < m_BoneCount)
        {
            if (texture != 0)
                api.DeleteTexture(texture);
            texture = api.CreateTexture(kTexDim2D, kBoneTextureFormatRow, 1, 3, m_BoneCount, 1);
            // Float texels are read exactly, never filtered.
            api.BindTextureAtUnit(0, texture, kTexDim2D);
            GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            api.BindTextureAtUnit(0, 0, kTexDim2D);
            m_Heights[m_Current] = m_BoneCount;
        }
        api.UploadTextureSubImage(texture, kTexDim2D, kBoneTextureFormatRow, 0, 0, 0, 0, 3, m_BoneCount, 1,
                                  m_BoneCount * kBytesPerBone, m_Data.data());
    }
    void Bind(GLInterfaceGLES& api, int32_t) override { api.BindTextureAtUnit(0, m_Textures[m_Current], kTexDim2D); }
    void AfterDraw(GLInterfaceGLES& api) override
    {
        api.BindTextureAtUnit(0, 0, kTexDim2D);
        // The next update writes a texture the GPU is not reading.
        m_Current = (m_Current + 1) % 3;
    }
    bool CanHold(uint32_t bones) const override { return TFMethodCanHoldGLES(GetKind(), bones, GetGraphicsCaps()); }

private:
    uint32_t m_Textures[3] = {};
    int32_t m_Heights[3] = {};
    std::vector<float> m_Data;
    int32_t m_BoneCount = 0;
    int32_t m_Current = 0;
};

TFMethod* CreateMethod(int32_t kind)
{
    switch (kind)
    {
    case kTFMethodUniforms:
        return NUVRA_NEW(UniformTFMethod, kMemGfxDevice)();
    case kTFMethodUniformBuffer:
        return NUVRA_NEW(UniformBufferTFMethod, kMemGfxDevice)();
    default:
        return NUVRA_NEW(TextureTFMethod, kMemGfxDevice)();
    }
}

// --- Program cache and job queue -----------------------------------------------------------

struct ProgramEntry
{
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    int32_t location = -1; // bones location or uniform-block index
};

struct QueuedJob
{
    SkinJobGLES job;
    const ProgramEntry* entry;
};

struct SkinningState
{
    std::map<uint64_t, ProgramEntry> programs;
    std::multimap<uint32_t, QueuedJob> jobs;
    std::set<TransformFeedbackSkinPoseBuffer*> poses;
    uint32_t fragmentShader = 0;
};

SkinningState& State()
{
    static SkinningState state;
    return state;
}

bool BuildFragmentShader(GLInterfaceGLES& api, SkinningState& state)
{
    if (state.fragmentShader != 0)
        return true;
    uint32_t shader =
        api.CreateShader(kGLESFragmentShader, GetSkinFragmentShaderTextGLES(IsESLevelGLES(api.apiLevel)).c_str());
    if (!api.CheckShader(shader))
    {
        PrintConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n");
        return false;
    }
    state.fragmentShader = shader;
    return true;
}

const ProgramEntry* FindOrBuildProgram(GLInterfaceGLES& api, uint32_t capacity, int32_t kind, int32_t bonesPerVertex,
                                       uint8_t channels)
{
    SkinningState& state = State();
    const uint64_t key = GetSkinProgramKeyGLES(channels, bonesPerVertex, kind, capacity);
    auto found = state.programs.find(key);
    if (found != state.programs.end())
        return &found->second;
    if (!BuildFragmentShader(api, state))
        return nullptr;
    const std::string text =
        GetSkinVertexShaderTextGLES(IsESLevelGLES(api.apiLevel), capacity, kind, bonesPerVertex, channels);
    uint32_t vertex = api.CreateShader(kGLESVertexShader, text.c_str());
    if (!api.CheckShader(vertex))
    {
        PrintConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        return nullptr;
    }
    uint32_t program = api.CreateProgram(vertex, 0, 0, 0, state.fragmentShader);
    const char* varyings[3];
    GLsizei varyingCount = 0;
    if ((channels & kTFChannelPosition) != 0)
        varyings[varyingCount++] = "out_pos";
    if ((channels & kTFChannelNormal) != 0)
        varyings[varyingCount++] = "out_normal";
    if ((channels & kTFChannelTangent) != 0)
        varyings[varyingCount++] = "out_tangent";
    GLES_CALL(api, glTransformFeedbackVaryings)(program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
    api.LinkProgram(program);
    if (!api.CheckProgram(program))
    {
        PrintConsole("ERROR: Unable to link Transform Feedback shader!\n");
        api.DeleteShader(vertex);
        return nullptr;
    }
    ProgramEntry entry;
    entry.program = program;
    entry.vertexShader = vertex;
    if (kind == kTFMethodUniformBuffer)
    {
        const GLuint index = GLES_CALL(api, glGetUniformBlockIndex)(program, "MtxBlock");
        GLES_CALL(api, glUniformBlockBinding)(program, index, 0);
        entry.location = int32_t(index);
    }
    else if (kind == kTFMethodTexture)
    {
        entry.location = GLES_CALL(api, glGetUniformLocation)(program, "bones");
        api.BindProgram(program, 0);
        GLES_CALL(api, glUniform1i)(entry.location, 0);
    }
    else
        entry.location = GLES_CALL(api, glGetUniformLocation)(program, "bones");
    return &state.programs.emplace(key, entry).first->second;
}
} // namespace

// --- Text and choices ---------------------------------------------------------------------

uint32_t GetSkinBoneCapacityGLES(int32_t boneCount)
{
    return boneCount <= 0 ? 0u : (uint32_t(boneCount) + 7u) & ~7u;
}

bool TFMethodCanHoldGLES(int32_t kind, uint32_t bones, const GraphicsCaps& caps)
{
    switch (kind)
    {
    case kTFMethodUniforms:
        return bones < UniformLimit(caps);
    case kTFMethodUniformBuffer:
        return caps.useUniformBuffers && bones <= uint32_t(std::max(caps.maxUniformBlockSize, 0) / kBytesPerBone);
    default:
        return bones <= uint32_t(std::max(caps.maxTextureSize, 0));
    }
}

int32_t ChooseTFMethodGLES(uint32_t capacity, const GraphicsCaps& caps)
{
    if (capacity < UniformLimit(caps))
        return kTFMethodUniforms;
    // Uniform buffers are off on GPUs whose capabilities mark them unusable.
    if (caps.useUniformBuffers && capacity <= uint32_t(std::max(caps.maxUniformBlockSize, 0) / kBytesPerBone))
        return kTFMethodUniformBuffer;
    return kTFMethodTexture;
}

uint64_t GetSkinProgramKeyGLES(uint8_t channels, int32_t bonesPerVertex, int32_t kind, uint32_t capacity)
{
    return uint64_t(channels) + (uint64_t(uint32_t(bonesPerVertex)) << 16) + (uint64_t(uint32_t(kind)) << 19) +
           (uint64_t(capacity) << 25);
}

std::string GetSkinFragmentShaderTextGLES(bool es)
{
    std::string text = "#version ";
    text += es ? "300 es" : "150";
    text += "\n\n";
    if (es)
        text += "precision lowp float;\n";
    text += "out vec4 outcol;\n";
    text += "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
    return text;
}

std::string GetSkinVertexShaderTextGLES(bool es, uint32_t capacity, int32_t kind, int32_t bonesPerVertex,
                                        uint8_t channels)
{
    const bool normal = (channels & kTFChannelNormal) != 0;
    const bool tangent = (channels & kTFChannelTangent) != 0;
    const char* precision = es ? " highp " : " ";
    std::string t = "#version ";
    t += es ? "300 es\n" : "150\n";
    t += "\n";
    if (!es)
        t += "#extension GL_ARB_explicit_attrib_location : enable\n";
    t += "const int max_bone_count = " + std::to_string(capacity) + ";\nconst";
    t += precision;
    t += "float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst";
    t += precision;
    t += "float half_texel = 0.5 * max_bone_count_inv; \nlayout(location=";
    t += "0";
    t += ") in vec3 in_vertex;\n";
    if (normal)
        t += std::string("layout(location=") + "2" + ") in vec3 in_normal;\n";
    if (tangent)
        t += std::string("layout(location=") + "3" + ") in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
    {
        t += std::string("layout(location=") + "4" + ") in ivec2 in_boneIndices;\n";
        t += std::string("layout(location=") + "5" + ") in vec2  in_boneWeights;\n";
    }
    else if (bonesPerVertex == 4)
    {
        t += std::string("layout(location=") + "4" + ") in ivec4 in_boneIndices;\n";
        t += std::string("layout(location=") + "5" + ") in vec4  in_boneWeights;\n";
    }
    else
        t += std::string("layout(location=") + "4" + ") in int in_boneIndices;\n";
    t += "out vec3 out_pos;\n";
    if (normal)
        t += "out vec3 out_normal;\n";
    if (tangent)
        t += "out vec4 out_tangent;\n";
    t += "\n";
    if (kind == kTFMethodUniformBuffer)
        t += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (kind == kTFMethodTexture)
        // ES samplers default to low precision in vertex programs, and
        // drivers that honour it read the bone rows at half precision.
        t += es ? "uniform highp sampler2D bones;\n" : "uniform sampler2D bones;\n";
    else
        t += "uniform vec4 bones[max_bone_count*3];\n";
    t += "#define GET_MATRIX(idx) ";
    if (kind == kTFMethodUniformBuffer)
        t += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (kind == kTFMethodTexture)
    {
        t += "mat4(";
        t += "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), ";
        t += "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), ";
        t += "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    }
    else
        t += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    t += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        t += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        const char* components[3] = {".y", ".z", ".w"};
        const int32_t extra = bonesPerVertex - 1;
        for (int32_t i = 0; i < extra; ++i)
        {
            const std::string weight = std::to_string(i + 1);
            t += "\tif(in_boneWeights[" + weight + "] > 0.0)\n";
            t += std::string("\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices") + components[i] +
                 ") * in_boneWeights[" + weight + "] ;\n ";
        }
    }
    else
        t += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    t += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    if (normal)
        t += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        t += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
             "in_tangent.w);\n";
    t += "}\n";
    return t;
}

// --- Pose buffers -------------------------------------------------------------------------

TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer()
{
    NUVRA_DELETE(m_Method, kMemGfxDevice);
}

int32_t TransformFeedbackSkinPoseBuffer::GetMethodKind() const
{
    return m_Method != nullptr ? m_Method->GetKind() : -1;
}

TransformFeedbackSkinPoseBuffer* CreateSkinPoseBufferGLES()
{
    auto* pose = NUVRA_NEW(TransformFeedbackSkinPoseBuffer, kMemGfxDevice)();
    State().poses.insert(pose);
    return pose;
}

void DeleteSkinPoseBufferGLES(TransformFeedbackSkinPoseBuffer* pose)
{
    if (pose == nullptr)
        return;
    // A queued job must not outlive the pose it reads.
    auto& jobs = State().jobs;
    for (auto it = jobs.begin(); it != jobs.end();)
        it = it->second.job.pose == pose ? jobs.erase(it) : std::next(it);
    State().poses.erase(pose);
    NUVRA_DELETE(pose, kMemGfxDevice);
}

void UpdateSkinPoseBufferGLES(GLInterfaceGLES& api, TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* bones,
                              int32_t boneCount)
{
    if (bones == nullptr || boneCount <= 0)
        return;
    const uint32_t capacity = GetSkinBoneCapacityGLES(boneCount);
    if (capacity != pose.m_Capacity && pose.m_Method != nullptr && !pose.m_Method->CanHold(capacity))
    {
        NUVRA_DELETE(pose.m_Method, kMemGfxDevice);
        pose.m_Method = nullptr;
    }
    pose.m_Capacity = capacity;
    if (pose.m_Method == nullptr)
        pose.m_Method = CreateMethod(ChooseTFMethodGLES(capacity, GetGraphicsCaps()));
    float* out = pose.m_Method->GetWritePointer(api, int32_t(capacity) * kFloatsPerBone);
    for (int32_t b = 0; b < boneCount; ++b)
    {
        // Rows 0-2 of the column-major matrix; the program takes the fourth
        // row as (0, 0, 0, 1).
        const float* m = bones[b].m_Data;
        for (int32_t r = 0; r < 3; ++r)
        {
            float* row = out + b * kFloatsPerBone + r * 4;
            row[0] = m[r];
            row[1] = m[4 + r];
            row[2] = m[8 + r];
            row[3] = m[12 + r];
        }
    }
    pose.m_Method->Commit(api);
}

bool QueueSkinningGLES(GLInterfaceGLES& api, const SkinJobGLES& job)
{
    if (job.pose == nullptr || job.pose->m_Method == nullptr || job.pose->m_Capacity == 0 ||
        job.source.m_Buffer == nullptr || job.skin == nullptr || job.destination == nullptr ||
        job.vertexCount <= 0 || (job.channels & kTFChannelPosition) == 0 ||
        (job.bonesPerVertex != 1 && job.bonesPerVertex != 2 && job.bonesPerVertex != 4))
        return false;
    const ProgramEntry* entry = FindOrBuildProgram(api, job.pose->m_Capacity, job.pose->m_Method->GetKind(),
                                                   job.bonesPerVertex, job.channels);
    if (entry == nullptr)
        return false;
    State().jobs.emplace(entry->program, QueuedJob{job, entry});
    return true;
}

void FlushSkinningGLES(GfxDeviceGLES& device)
{
    SkinningState& state = State();
    if (state.jobs.empty())
        return;
    GLInterfaceGLES& api = device.GetApi();
    const uint32_t previousProgram = api.GetBoundProgram();
    api.Enable(kGLESRasterizerDiscard);
    for (auto& [program, queued] : state.jobs)
    {
        const SkinJobGLES& job = queued.job;
        auto* destination = static_cast<VertexBufferGLES*>(job.destination);
        const uint32_t bytes = uint32_t(job.vertexCount * OutputStride(job.channels));
        // A buffer of its full size that the GPU is not reading.
        destination->UpdateBuffer(destination->GetUsage(), 0, std::max<uint32_t>(uint32_t(destination->GetByteSize()), bytes),
                                  nullptr);
        api.BindTransformFeedbackBufferBase(0, destination->GetGLBuffer());
        api.BindProgram(program, 0);
        job.pose->m_Method->Bind(api, queued.entry->location);

        const bool normal = (job.channels & kTFChannelNormal) != 0;
        const bool tangent = (job.channels & kTFChannelTangent) != 0;
        ChannelAssigns channels;
        VertexChannelsLayout layout{};
        channels.Bind(kChannelVertex, 0);
        layout.m_Channels[kChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        if (normal)
        {
            channels.Bind(kChannelNormal, 2);
            layout.m_Channels[kChannelNormal] = {0, 12, kVertexFormatFloat, 3};
        }
        if (tangent)
        {
            channels.Bind(kChannelTangent, 4);
            layout.m_Channels[kChannelTangent] = {0, uint8_t(normal ? 24 : 12), kVertexFormatFloat, 4};
        }
        channels.Bind(kChannelTexCoord1, 5);
        const uint8_t indexOffset = job.bonesPerVertex == 1 ? 0 : job.bonesPerVertex == 2 ? 8 : 16;
        layout.m_Channels[kChannelTexCoord1] = {1, indexOffset, kVertexFormatInteger, uint8_t(job.bonesPerVertex)};
        if (job.bonesPerVertex > 1)
        {
            channels.Bind(kChannelTexCoord2, 6);
            layout.m_Channels[kChannelTexCoord2] = {1, 0, kVertexFormatFloat, uint8_t(job.bonesPerVertex)};
        }
        auto* declaration = static_cast<VertexDeclarationGLES*>(device.GetVertexDeclaration(layout));
        VertexStreamSource streams[2] = {job.source, {job.skin, uint32_t(SkinStride(job.bonesPerVertex))}};
        SetupVertexAttributesGLES(api, device, channels, *declaration, streams, 0, 2, 0);
        api.DrawCapture(kPrimitivePoints, job.vertexCount);
        job.pose->m_Method->AfterDraw(api);
        MarkBufferUsedGLES(job.source.m_Buffer);
        MarkBufferUsedGLES(job.skin);
        if (DataBufferGLES* written = destination->GetDataBuffer())
            written->MarkWritten();
    }
    state.jobs.clear();
    api.Disable(kGLESRasterizerDiscard);
    if (GetGraphicsCaps().maxUniformBufferBindings > 0)
        api.BindUniformBufferBase(0, 0);
    api.BindTransformFeedbackBufferBase(0, 0);
    // The pass's program stays the device's current one.
    api.BindProgram(previousProgram, 0);
}

size_t GetQueuedSkinJobCountGLES()
{
    return State().jobs.size();
}

size_t GetSkinProgramCountGLES()
{
    return State().programs.size();
}

void ReleaseSkinProgramsGLES(GLInterfaceGLES& api)
{
    SkinningState& state = State();
    api.DeleteShader(state.fragmentShader);
    state.fragmentShader = 0;
    for (auto& [key, entry] : state.programs)
    {
        api.DeleteProgram(entry.program);
        api.DeleteShader(entry.vertexShader);
    }
    state.programs.clear();
    state.jobs.clear();
    for (TransformFeedbackSkinPoseBuffer* pose : state.poses)
    {
        NUVRA_DELETE(pose->m_Method, kMemGfxDevice);
        pose->m_Method = nullptr;
    }
}
} // namespace Nuvra
