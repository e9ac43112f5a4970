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
uniform highp vec4 _MainTex_TexelSize;
uniform mediump float _EdgeThresholdMin;
uniform mediump float _EdgeThreshold;
uniform mediump float _EdgeSharpness;
uniform highp float _OffsetScale;
uniform highp float _BlurRadius;
#if defined(REACH_1)
const highp float kReach = 1.0;
#elif defined(REACH_2)
const highp float kReach = 1.5;
#elif defined(REACH_3)
const highp float kReach = 2.0;
#elif defined(REACH_4)
const highp float kReach = 3.0;
#elif defined(REACH_5)
const highp float kReach = 4.0;
#else
const highp float kReach = 6.0;
#endif
mediump float Luma(highp vec2 uv)
{
#if defined(LUMA_IN_ALPHA)
    return texture2D(_MainTex, uv).a;
#else
    return Luminance(texture2D(_MainTex, uv).rgb);
#endif
}
void main()
{
    highp vec2 uv = xlv_TEXCOORD0;
    mediump vec4 centre = texture2D(_MainTex, uv);
#if defined(LUMA_PREPASS)
    FRAGMENT_COLOUR = vec4(centre.rgb, Luminance(centre.rgb));
#else
    highp vec2 texel = _MainTex_TexelSize.xy;
    mediump float lc = Luma(uv);
    mediump float ln = Luma(uv + vec2(0.0, texel.y)), ls = Luma(uv - vec2(0.0, texel.y));
    mediump float le = Luma(uv + vec2(texel.x, 0.0)), lw = Luma(uv - vec2(texel.x, 0.0));
    mediump float low = min(lc, min(min(ln, ls), min(le, lw)));
    mediump float high = max(lc, max(max(ln, ls), max(le, lw)));
#if defined(TUNED_THRESHOLD)
    mediump float threshold = max(_EdgeThresholdMin, high * _EdgeThreshold);
    highp float reach = kReach * _EdgeSharpness * 0.25;
#elif defined(TUNED_OFFSET)
    mediump float threshold = 0.05;
    highp float reach = kReach * _OffsetScale * 5.0;
#if defined(WIDE_BLUR)
    reach *= _BlurRadius / 9.0;
#endif
#else
    mediump float threshold = max(0.0312, high * 0.125);
    highp float reach = kReach;
#endif
    if (high - low < threshold)
    {
        FRAGMENT_COLOUR = centre;
        return;
    }
    // Blend along the edge: the direction runs across the luminance
    // gradient, and the taps reach further the stronger the filter.
    highp vec2 gradient = vec2(le - lw, ln - ls);
    highp vec2 along = vec2(-gradient.y, gradient.x);
    highp float length_ = max(length(along), 0.0001);
    highp vec2 direction = along / length_ * texel * reach;
    mediump vec4 nearTaps = 0.5 * (texture2D(_MainTex, uv + direction * (1.0 / 3.0 - 0.5)) +
                                   texture2D(_MainTex, uv + direction * (2.0 / 3.0 - 0.5)));
    mediump vec4 farTaps = nearTaps * 0.5 + 0.25 * (texture2D(_MainTex, uv - direction * 0.5) +
                                                    texture2D(_MainTex, uv + direction * 0.5));
    // Across the edge too, a little, so a stair step softens both ways.
    mediump vec4 across = 0.25 * (texture2D(_MainTex, uv + vec2(0.0, texel.y)) + texture2D(_MainTex, uv - vec2(0.0, texel.y)) +
                                  texture2D(_MainTex, uv + vec2(texel.x, 0.0)) + texture2D(_MainTex, uv - vec2(texel.x, 0.0)));
    mediump float farLuma = Luminance(farTaps.rgb);
    mediump vec4 smoothed = (farLuma < low || farLuma > high) ? nearTaps : farTaps;
    FRAGMENT_COLOUR = vec4(mix(smoothed.rgb, across.rgb, 0.25), centre.a);
#endif
}
#endif
