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
uniform lowp sampler2D _ColorBuffer;
uniform lowp sampler2D _Skybox;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _BlurRadius4;
uniform highp vec4 _SunPosition;
uniform mediump vec4 _SunThreshold;
uniform mediump vec4 _SunColor;
// The bright part of a sky texel, fading out past the reach around the sun.
mediump vec4 SkyMask(mediump vec4 sky)
{
    highp vec2 away = xlv_TEXCOORD0 - _SunPosition.xy;
    highp float fade = clamp(_SunPosition.w - length(away), 0.0, 1.0);
    mediump vec4 bright = max(sky - _SunThreshold, vec4(0.0));
    return vec4(vec3(dot(bright.rgb, vec3(1.0))), 1.0) * fade;
}
void main()
{
#if defined(RADIAL_BLUR)
    highp vec2 toSun = (_SunPosition.xy - xlv_TEXCOORD0) * _BlurRadius4.xy;
    mediump vec4 sum = vec4(0.0);
    highp vec2 uv = xlv_TEXCOORD0;
    for (int i = 0; i < 6; ++i)
    {
        sum += texture2D(_MainTex, uv);
        uv += toSun;
    }
    FRAGMENT_COLOUR = sum / 6.0;
#elif defined(DEPTH_MASK)
    highp float depth = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    FRAGMENT_COLOUR = depth > 0.99999 ? SkyMask(frame) : vec4(0.0);
#elif defined(SKY_MASK)
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    mediump vec4 sky = texture2D(_Skybox, xlv_TEXCOORD0);
    // Where the frame still shows the sky, nothing stands in front of it.
    FRAGMENT_COLOUR = length(frame.rgb - sky.rgb) < 0.2 ? SkyMask(sky) : vec4(0.0);
#else
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    mediump vec4 shafts = clamp(texture2D(_ColorBuffer, xlv_TEXCOORD0) * _SunColor, 0.0, 1.0);
#if defined(ADD)
    FRAGMENT_COLOUR = vec4(frame.rgb + shafts.rgb, frame.a);
#else
    FRAGMENT_COLOUR = vec4(1.0 - (1.0 - frame.rgb) * (1.0 - shafts.rgb), frame.a);
#endif
#endif
}
#endif
