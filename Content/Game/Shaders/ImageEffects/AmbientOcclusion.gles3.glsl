#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
in highp vec4 in_TEXCOORD1;
#define VERTEX_POSITION in_POSITION0
#define VERTEX_UV in_TEXCOORD0
#define VERTEX_UV1 in_TEXCOORD1
#define PASSED out
#endif
#ifdef FRAGMENT
precision highp float;
#define PASSED in
#define texture2D texture
layout(location = 0) out mediump vec4 out_Color;
#define FRAGMENT_COLOUR out_Color
#endif
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
PASSED highp vec2 xlv_TEXCOORD0;
PASSED highp vec2 xlv_TEXCOORD1;
PASSED highp vec2 xlv_SCREEN;
void main()
{
    gl_Position = glstate_matrix_mvp * VERTEX_POSITION;
    xlv_TEXCOORD0 = VERTEX_UV.xy;
    xlv_TEXCOORD1 = VERTEX_UV1.xy;
    // The immediate-mode quads draw in 0..1 over the target: their position
    // is the screen coordinate.
    xlv_SCREEN = VERTEX_POSITION.xy;
}
#endif
#ifdef FRAGMENT
PASSED highp vec2 xlv_TEXCOORD0;
PASSED highp vec2 xlv_TEXCOORD1;
PASSED highp vec2 xlv_SCREEN;
mediump float Luminance(mediump vec3 colour)
{
    return dot(colour, vec3(0.22, 0.707, 0.071));
}
uniform lowp sampler2D _MainTex;
uniform highp sampler2D _CameraDepthNormalsTexture;
uniform lowp sampler2D _RandomTex;
uniform lowp sampler2D _OcclusionTex;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _BlurOffsets;
highp float DecodeDepth(highp vec4 encoded)
{
    return dot(encoded.zw, vec2(1.0, 1.0 / 255.0));
}
highp vec3 DecodeNormal(highp vec4 encoded)
{
    highp vec3 n = vec3(encoded.xy * 3.5554 - 1.7777, 1.0);
    highp float g = 2.0 / dot(n, n);
    return vec3(g * n.xy, g - 1.0);
}
#if defined(SAMPLES_4)
#define SAMPLE_COUNT 4
#elif defined(SAMPLES_8)
#define SAMPLE_COUNT 8
#else
#define SAMPLE_COUNT 12
#endif
void main()
{
#if defined(SAMPLES_4) || defined(SAMPLES_8) || defined(SAMPLES_12)
    // The pixel's view-space position from its depth along the corner ray;
    // each sample is a point in the hemisphere above its normal, occluded
    // when the scene's depth where it projects lies in front of it.
    highp vec4 encoded = texture2D(_CameraDepthNormalsTexture, xlv_TEXCOORD0);
    highp float depth = DecodeDepth(encoded) * _FarCorner.z;
    highp vec3 normal = DecodeNormal(encoded) * vec3(1.0, 1.0, -1.0);
    highp vec2 ray = (xlv_TEXCOORD0 * 2.0 - 1.0) * _FarCorner.xy / _FarCorner.z;
    highp vec3 position = vec3(ray * depth, depth);
    highp vec3 random = texture2D(_RandomTex, xlv_TEXCOORD0 * _NoiseScale.xy).rgb * 2.0 - 1.0;
    highp float occlusion = 0.0;
    for (int i = 0; i < SAMPLE_COUNT; ++i)
    {
        highp float a = float(i) * 2.3999632 + random.x * 3.1415927;
        highp float r = (float(i) + 0.5) / float(SAMPLE_COUNT);
        highp float up = random.y * 0.5 + 0.5;
        highp vec3 direction = normalize(vec3(cos(a) * r, sin(a) * r, up));
        direction *= sign(dot(direction, normal) + 0.0001);
        highp vec3 point = position + direction * _OcclusionParams.x * (0.3 + 0.7 * r);
        highp vec2 uv = point.xy / max(point.z, 0.001) * _FarCorner.z / _FarCorner.xy * 0.5 + 0.5;
        highp float scene = DecodeDepth(texture2D(_CameraDepthNormalsTexture, uv)) * _FarCorner.z;
        highp float inFront = point.z - scene;
        if (inFront > _OcclusionParams.y)
            occlusion += 1.0 / (1.0 + inFront * inFront * _OcclusionParams.z / (_OcclusionParams.x * _OcclusionParams.x));
    }
    occlusion = occlusion / float(SAMPLE_COUNT);
    highp float visibility = clamp(1.0 - occlusion * _OcclusionParams.w * 0.5, 0.0, 1.0);
    FRAGMENT_COLOUR = vec4(visibility, visibility, visibility, 1.0);
#elif defined(BLUR)
    highp vec2 step = _BlurOffsets.xy;
    mediump float sum = texture2D(_OcclusionTex, xlv_TEXCOORD0).r * 0.4;
    sum += texture2D(_OcclusionTex, xlv_TEXCOORD0 + step).r * 0.2;
    sum += texture2D(_OcclusionTex, xlv_TEXCOORD0 - step).r * 0.2;
    sum += texture2D(_OcclusionTex, xlv_TEXCOORD0 + step * 2.0).r * 0.1;
    sum += texture2D(_OcclusionTex, xlv_TEXCOORD0 - step * 2.0).r * 0.1;
    FRAGMENT_COLOUR = vec4(sum, sum, sum, 1.0);
#else
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    FRAGMENT_COLOUR = vec4(frame.rgb * texture2D(_OcclusionTex, xlv_TEXCOORD0).r, frame.a);
#endif
}
#endif
