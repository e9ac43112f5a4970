#version 300 es
// Each variant is named by a combination of the project's shared pass
// keywords; the names below are this file's own.
#if defined(BLUR) && defined(MASK)
#define FOREGROUND 1
#elif defined(BLUR)
#define BACKGROUND 1
#elif defined(COMPOSITE)
#define MERGE 1
#endif
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_TEXCOORD0 = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
layout(location = 0) out mediump vec4 out_Color;
in highp vec2 xlv_TEXCOORD0;
// xy: the step between taps in texture coordinates
uniform highp vec4 _BlurOffsets;
#if defined(MERGE)
uniform highp sampler2D _TapLow;
uniform highp sampler2D _TapMedium;
#else
uniform highp sampler2D _MainTex;
#endif

void main()
{
    highp vec2 uv = xlv_TEXCOORD0;
#if defined(MERGE)
    highp vec4 low = texture(_TapLow, uv);
    highp vec4 medium = texture(_TapMedium, uv);
    out_Color = vec4(mix(medium.rgb, low.rgb, smoothstep(0.0, 1.0, low.a)), max(low.a, medium.a));
#else
    // Seven taps, each colour counted by its own circle so sharp pixels do
    // not spread; the circle itself spreads evenly.
    const highp float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    highp vec4 centre = texture(_MainTex, uv);
    highp vec3 colour = centre.rgb * weights[0];
    highp float colourWeight = weights[0];
    highp float circle = centre.a * weights[0];
    for (int i = 1; i < 4; ++i)
    {
        highp vec4 a = texture(_MainTex, uv + _BlurOffsets.xy * float(i));
        highp vec4 b = texture(_MainTex, uv - _BlurOffsets.xy * float(i));
        colour += (a.rgb * a.a + b.rgb * b.a) * weights[i];
        colourWeight += (a.a + b.a) * weights[i];
        circle += (a.a + b.a) * weights[i];
    }
#if defined(FOREGROUND)
    circle = max(circle, centre.a);
#endif
    out_Color = vec4(colour / colourWeight, circle);
#endif
}
#endif
