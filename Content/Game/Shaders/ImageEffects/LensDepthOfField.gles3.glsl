#version 300 es
// Each variant is named by a combination of the project's shared pass
// keywords; the names below are this file's own.
#if defined(DEPTH) && defined(ADD)
#define COC_FOREGROUND 1
#elif defined(DEPTH)
#define COC 1
#elif defined(DEPTH_MASK)
#define FG_MASK 1
#elif defined(MASK) && defined(BLUR)
#define FG_BLUR 1
#elif defined(MASK) && defined(COPY)
#define FG_MERGE 1
#elif defined(COMPOSITE) && defined(ADD)
#define COMPOSITE_COMPUTE 1
#elif defined(BLUR) && defined(LOW)
#define BLUR_LOW 1
#elif defined(BLUR) && defined(HIGH)
#define BLUR_HIGH 1
#elif defined(COMPOSITE) && defined(LOW)
#define COMPOSITE_LOW 1
#elif defined(COMPOSITE) && defined(HIGH)
#define COMPOSITE_HIGH 1
#elif defined(COMPOSITE) && defined(BLUR)
#define FULL_STEP_B 1
#elif defined(PREPASS) && defined(BLUR)
#define BOKEH_INPUT_BLUR 1
#elif defined(PREPASS)
#define BOKEH_INPUT 1
#elif defined(DEBUG_VIEW)
#define FOCUS_VIEW 1
#elif defined(BLUR)
#define DIR_BLUR 1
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
// (1, focus range, aperture / 10, focus depth from 0 to 1)
uniform highp vec4 _CurveParams;
// xy: a direction or radius in texels; z: the smallest circle a tap counts with
uniform highp vec4 _BlurOffsets;
#if defined(COC) || defined(COC_FOREGROUND) || defined(FG_MASK)
uniform highp sampler2D _CameraDepthTexture;
#endif
#if defined(COC_FOREGROUND) || defined(COMPOSITE_COMPUTE)
uniform highp sampler2D _FgOverlap;
#endif
#if defined(COMPOSITE_LOW) || defined(COMPOSITE_HIGH) || defined(COMPOSITE_COMPUTE)
uniform highp sampler2D _LowRez;
#endif
#if !defined(COC) && !defined(COC_FOREGROUND)
uniform highp sampler2D _MainTex;
#endif

#if defined(COC) || defined(COC_FOREGROUND) || defined(FG_MASK)
highp float Depth01(highp vec2 uv)
{
    highp float depth = texture(_CameraDepthTexture, uv).r;
    return 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
}

// How far a depth is out of focus, relative to its own depth, past the
// sharp range, scaled by the aperture.
highp float Circle(highp float depth01)
{
    highp float away = abs(depth01 - _CurveParams.w) / max(depth01, 0.0001);
    return clamp((away - _CurveParams.y) * _CurveParams.z, 0.0, 1.0);
}
#endif

#if !defined(COC) && !defined(COC_FOREGROUND)
highp vec2 Texel()
{
    return 1.0 / vec2(textureSize(_MainTex, 0));
}

// Taps on a ring of `count` around uv, each counted by its own circle so a
// sharp pixel never spreads over a blurred one.
void Ring(highp vec2 uv, highp vec2 radius, int count, highp float angle, inout highp vec4 sum, inout highp float weight)
{
    for (int i = 0; i < 16; ++i)
    {
        if (i >= count)
            break;
        highp float a = angle + 6.2831853 * float(i) / float(count);
        highp vec4 tap = texture(_MainTex, uv + vec2(cos(a), sin(a)) * radius);
        highp float w = tap.a >= _BlurOffsets.z ? tap.a : 0.0;
        sum += vec4(tap.rgb * w, 0.0);
        weight += w;
    }
}

// Seven taps along the offsets, weighted by each tap's circle.
highp vec4 AlongOffsets(highp vec2 uv, highp float reach)
{
    const highp float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    highp vec2 step = _BlurOffsets.xy * Texel() * reach;
    highp vec4 centre = texture(_MainTex, uv);
    highp vec3 sum = centre.rgb * weights[0];
    highp float weight = weights[0];
    for (int i = 1; i < 4; ++i)
    {
        highp vec4 a = texture(_MainTex, uv + step * float(i));
        highp vec4 b = texture(_MainTex, uv - step * float(i));
        sum += (a.rgb * a.a + b.rgb * b.a) * weights[i];
        weight += (a.a + b.a) * weights[i];
    }
    return vec4(sum / weight, centre.a);
}

highp vec4 Composite(highp vec4 frame, highp vec4 blurred, highp float circle)
{
    return vec4(mix(frame.rgb, blurred.rgb, smoothstep(0.0, 0.5, circle)), 1.0);
}
#endif

void main()
{
    highp vec2 uv = xlv_TEXCOORD0;
#if defined(COC)
    out_Color = vec4(0.0, 0.0, 0.0, Circle(Depth01(uv)));
#elif defined(COC_FOREGROUND)
    // The near blur spread over its surroundings widens the circle there.
    highp float own = Circle(Depth01(uv));
    out_Color = vec4(0.0, 0.0, 0.0, max(own, clamp(texture(_FgOverlap, uv).a * 2.0, 0.0, 1.0)));
#elif defined(FG_MASK)
    highp float depth01 = Depth01(uv);
    out_Color = vec4(0.0, 0.0, 0.0, depth01 < _CurveParams.w ? Circle(depth01) : 0.0);
#elif defined(FG_BLUR)
    const highp float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    highp vec2 step = _BlurOffsets.xy * Texel();
    highp float sum = texture(_MainTex, uv).a * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, uv + step * float(i)).a + texture(_MainTex, uv - step * float(i)).a) * weights[i];
    out_Color = vec4(0.0, 0.0, 0.0, sum);
#elif defined(FG_MERGE)
    out_Color = vec4(0.0, 0.0, 0.0, texture(_MainTex, uv).a);
#elif defined(DIR_BLUR)
    out_Color = AlongOffsets(uv, texture(_MainTex, uv).a);
#elif defined(DOWNSAMPLE)
    highp vec2 halfTexel = Texel() * 0.5;
    out_Color = (texture(_MainTex, uv + vec2(-halfTexel.x, -halfTexel.y)) + texture(_MainTex, uv + vec2(halfTexel.x, -halfTexel.y)) +
                 texture(_MainTex, uv + vec2(-halfTexel.x, halfTexel.y)) + texture(_MainTex, uv + vec2(halfTexel.x, halfTexel.y))) *
                0.25;
#elif defined(BLUR_LOW) || defined(BLUR_HIGH)
    // A disc as wide as the pixel's own circle times the blur width.
    highp vec4 centre = texture(_MainTex, uv);
    highp vec2 radius = Texel() * _BlurOffsets.y * centre.a * 2.0;
    highp vec4 sum = vec4(centre.rgb, 0.0);
    highp float weight = 1.0;
#if defined(BLUR_LOW)
    Ring(uv, radius, 8, 0.0, sum, weight);
#else
    Ring(uv, radius * 0.5, 8, 0.3927, sum, weight);
    Ring(uv, radius, 16, 0.0, sum, weight);
#endif
    out_Color = vec4(sum.rgb / weight, centre.a);
#elif defined(COMPOSITE_LOW)
    highp vec4 frame = texture(_MainTex, uv);
    out_Color = Composite(frame, texture(_LowRez, uv), frame.a);
#elif defined(COMPOSITE_HIGH)
    // Four low-resolution taps around the pixel, spread by the pixel's circle.
    highp vec4 frame = texture(_MainTex, uv);
    highp vec2 spread = Texel() * _BlurOffsets.x * 0.25 * frame.a;
    highp vec4 blurred = (texture(_LowRez, uv + vec2(-spread.x, -spread.y)) + texture(_LowRez, uv + vec2(spread.x, -spread.y)) +
                          texture(_LowRez, uv + vec2(-spread.x, spread.y)) + texture(_LowRez, uv + vec2(spread.x, spread.y))) *
                         0.25;
    out_Color = Composite(frame, blurred, frame.a);
#elif defined(COMPOSITE_COMPUTE)
    highp vec4 frame = texture(_MainTex, uv);
    highp float circle = max(frame.a, texture(_FgOverlap, uv).a);
    out_Color = Composite(frame, texture(_LowRez, uv), circle);
#elif defined(BOKEH_INPUT)
    highp vec4 frame = texture(_MainTex, uv);
    out_Color = vec4(frame.rgb * frame.a, frame.a);
#elif defined(BOKEH_INPUT_BLUR)
    highp vec2 step = _BlurOffsets.xy * Texel();
    out_Color = (texture(_MainTex, uv - step) + texture(_MainTex, uv) * 2.0 + texture(_MainTex, uv + step)) * 0.25;
#elif defined(FOCUS_VIEW)
    highp vec4 frame = texture(_MainTex, uv);
    out_Color = vec4(mix(frame.rgb * 0.5, vec3(1.0, 0.35, 0.1), frame.a * 0.8), 1.0);
#elif defined(FULL_STEP_B)
    out_Color = Composite(texture(_MainTex, uv), AlongOffsets(uv, texture(_MainTex, uv).a), texture(_MainTex, uv).a);
#else
    out_Color = texture(_MainTex, uv);
#endif
}
#endif
