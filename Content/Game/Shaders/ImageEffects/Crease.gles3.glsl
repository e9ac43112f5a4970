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
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _DepthFull;
uniform highp sampler2D _DepthBlurred;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform mediump float _Intensity;
// Eye depth as a fraction of a 48-unit range: the copies are 8-bit colour.
const highp float kRange = 48.0;
void main()
{
#if defined(PREPASS)
    highp float depth = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
    highp float eye = _ProjectionParams.z / (_ZBufferParams.x * depth + _ZBufferParams.y);
    FRAGMENT_COLOUR = vec4(vec3(clamp(eye / kRange, 0.0, 1.0)), 1.0);
#else
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    highp float sharp = texture2D(_DepthFull, xlv_TEXCOORD0).r;
    highp float soft = texture2D(_DepthBlurred, xlv_TEXCOORD0).r;
    // Further than its surroundings: a crease or the far side of an edge;
    // the empty background beyond the depth range is left alone.
    highp float crease = sharp < 0.999 ? max(sharp - soft, 0.0) * kRange : 0.0;
    FRAGMENT_COLOUR = vec4(frame.rgb * (1.0 - clamp(crease * _Intensity, 0.0, 0.85)), frame.a);
#endif
}
#endif
