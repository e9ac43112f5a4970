#version 300 es
// Each variant is named by a combination of the project's shared pass
// keywords; the names below are this file's own.
#if defined(DEPTH) && defined(COPY)
#define FOREGROUND_INTO_SOURCE 1
#elif defined(DEPTH)
#define COC 1
#elif defined(COMPOSITE) && defined(MASK) && defined(DEBUG_VIEW)
#define FOREGROUND_VIEW 1
#elif defined(COMPOSITE) && defined(MASK)
#define FOREGROUND 1
#elif defined(COMPOSITE) && defined(DEBUG_VIEW)
#define BACKGROUND_VIEW 1
#elif defined(COMPOSITE)
#define BACKGROUND 1
#elif defined(DOWNSAMPLE)
#define SHRINK 1
#elif defined(THRESHOLD)
#define BOKEH_INPUT 1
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
uniform highp vec4 _ZBufferParams;
// (1 / start curve, 1 / end curve, half the sharp width, focus depth from 0 to 1)
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _Threshold;
uniform highp float _ForegroundBlurExtrude;
#if defined(COC) || defined(FOREGROUND_INTO_SOURCE)
uniform highp sampler2D _CameraDepthTexture;
#endif
#if defined(BACKGROUND) || defined(BACKGROUND_VIEW)
uniform highp sampler2D _TapMedium;
uniform highp sampler2D _TapLowBackground;
#endif
#if defined(FOREGROUND) || defined(FOREGROUND_VIEW)
uniform highp sampler2D _TapLowForeground;
#endif
#if !defined(COC)
uniform highp sampler2D _MainTex;
#endif

#if defined(COC) || defined(FOREGROUND_INTO_SOURCE)
highp float Depth01(highp vec2 uv)
{
    highp float depth = texture(_CameraDepthTexture, uv).r;
    return 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
}

// Beyond the sharp zone behind the focus, over the end curve.
highp float FarCircle(highp float depth01)
{
    return clamp((depth01 - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}

// Before the sharp zone in front of the focus, over the start curve.
highp float NearCircle(highp float depth01)
{
    return clamp((_CurveParams.w - _CurveParams.z - depth01) * _CurveParams.x, 0.0, 1.0);
}
#endif

void main()
{
    highp vec2 uv = xlv_TEXCOORD0;
#if defined(COC)
    out_Color = vec4(0.0, 0.0, 0.0, FarCircle(Depth01(uv)));
#elif defined(FOREGROUND_INTO_SOURCE)
    out_Color = vec4(texture(_MainTex, uv).rgb, NearCircle(Depth01(uv)));
#elif defined(BACKGROUND) || defined(BACKGROUND_VIEW)
    // Sharp to medium over the first half of the circle, medium to the low
    // defocus over the second.
    highp vec4 frame = texture(_MainTex, uv);
    highp vec3 medium = texture(_TapMedium, uv).rgb;
    highp vec3 low = texture(_TapLowBackground, uv).rgb;
    highp float circle = frame.a;
    highp vec3 colour = circle < 0.5 ? mix(frame.rgb, medium, circle * 2.0) : mix(medium, low, circle * 2.0 - 1.0);
#if defined(BACKGROUND_VIEW)
    colour = mix(frame.rgb * 0.5, vec3(0.2, 0.5, 1.0), circle * 0.8);
#endif
    out_Color = vec4(colour, 1.0);
#elif defined(FOREGROUND) || defined(FOREGROUND_VIEW)
    // The blurred near circle reaches past the near objects' edges.
    highp vec4 frame = texture(_MainTex, uv);
    highp vec4 blurred = texture(_TapLowForeground, uv);
    highp float circle = clamp(max(frame.a, blurred.a * _ForegroundBlurExtrude), 0.0, 1.0);
#if defined(FOREGROUND_VIEW)
    out_Color = vec4(mix(frame.rgb, vec3(1.0, 0.4, 0.1), circle * 0.8), 1.0);
#else
    out_Color = vec4(mix(frame.rgb, blurred.rgb, circle), 1.0);
#endif
#elif defined(SHRINK)
    highp vec2 quarter = _InvRenderTargetSize.xy * 0.25;
    out_Color = (texture(_MainTex, uv + vec2(-quarter.x, -quarter.y)) + texture(_MainTex, uv + vec2(quarter.x, -quarter.y)) +
                 texture(_MainTex, uv + vec2(-quarter.x, quarter.y)) + texture(_MainTex, uv + vec2(quarter.x, quarter.y))) *
                0.25;
#elif defined(BOKEH_INPUT)
    // Bright enough and blurred enough: a bokeh; otherwise nothing.
    highp vec4 texel = texture(_MainTex, uv);
    highp float brightness = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    out_Color = brightness > _Threshold.x && texel.a > _Threshold.y ? vec4(texel.rgb, texel.a) : vec4(0.0);
#else
    out_Color = texture(_MainTex, uv);
#endif
}
#endif
