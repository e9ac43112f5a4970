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
uniform lowp sampler2D _Bloom;
uniform highp vec4 _MainTex_TexelSize;
// x: the blur width in texels; z: the bloom's cut, w: its strength.
uniform highp vec4 _Parameter;
mediump vec4 Along(highp vec2 direction)
{
    highp vec2 step = direction * _MainTex_TexelSize.xy * _Parameter.x;
#if defined(WIDE)
    const int taps = 4;
    mediump float weights[4];
    weights[0] = 0.2270270; weights[1] = 0.3162162; weights[2] = 0.0702703; weights[3] = 0.0;
    highp float spread = 0.5;
#else
    const int taps = 4;
    mediump float weights[4];
    weights[0] = 0.2255859; weights[1] = 0.3134766; weights[2] = 0.0681152; weights[3] = 0.0056152;
    highp float spread = 0.33333;
#endif
    mediump vec4 sum = texture2D(_MainTex, xlv_TEXCOORD0) * weights[0];
    for (int i = 1; i < taps; ++i)
    {
        highp vec2 offset = step * float(i) * spread;
        sum += (texture2D(_MainTex, xlv_TEXCOORD0 + offset) + texture2D(_MainTex, xlv_TEXCOORD0 - offset)) * weights[i];
    }
    return sum / (weights[0] + 2.0 * (weights[1] + weights[2] + weights[3]));
}
void main()
{
#if defined(COMPOSITE)
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    FRAGMENT_COLOUR = vec4(frame.rgb + texture2D(_Bloom, xlv_TEXCOORD0).rgb * _Parameter.w, frame.a);
#elif defined(DOWNSAMPLE) || defined(THRESHOLD)
    highp vec2 half_ = _MainTex_TexelSize.xy * 0.5;
    mediump vec4 box = (texture2D(_MainTex, xlv_TEXCOORD0 + half_) + texture2D(_MainTex, xlv_TEXCOORD0 - half_) +
                        texture2D(_MainTex, xlv_TEXCOORD0 + vec2(half_.x, -half_.y)) +
                        texture2D(_MainTex, xlv_TEXCOORD0 + vec2(-half_.x, half_.y))) * 0.25;
#if defined(THRESHOLD)
    FRAGMENT_COLOUR = max(box - vec4(_Parameter.z), vec4(0.0));
#else
    FRAGMENT_COLOUR = box;
#endif
#elif defined(VERTICAL)
    FRAGMENT_COLOUR = Along(vec2(0.0, 1.0));
#else
    FRAGMENT_COLOUR = Along(vec2(1.0, 0.0));
#endif
}
#endif
