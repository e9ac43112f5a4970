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
uniform lowp sampler2D _Blurred;
uniform highp vec4 _MainTex_TexelSize;
uniform highp float _BlurSize;
uniform highp float _BlurArea;
// 0 in the sharp zone, 1 far from it: a band across the middle, or a disc.
highp float Blurriness()
{
    highp vec2 centred = xlv_TEXCOORD0 * 2.0 - 1.0;
#if defined(IRIS)
    highp float away = dot(centred, centred);
#else
    highp float away = centred.y * centred.y;
#endif
    return clamp(away * _BlurArea, 0.0, 1.0);
}
void main()
{
#if defined(COMPOSITE)
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    FRAGMENT_COLOUR = mix(frame, texture2D(_Blurred, xlv_TEXCOORD0), Blurriness());
#else
#if defined(HIGH)
    const int rings = 3;
#elif defined(MEDIUM)
    const int rings = 2;
#else
    const int rings = 1;
#endif
    highp float amount = Blurriness();
    highp vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    mediump vec4 sum = texture2D(_MainTex, xlv_TEXCOORD0);
    mediump float count = 1.0;
    for (int ring = 1; ring <= rings; ++ring)
    {
        highp float reach = float(ring) / float(rings);
        for (int tap = 0; tap < 8; ++tap)
        {
            highp float angle = (float(tap) + 0.5 * float(ring)) * 0.7853982;
            sum += texture2D(_MainTex, xlv_TEXCOORD0 + vec2(cos(angle), sin(angle)) * radius * reach);
            count += 1.0;
        }
    }
    FRAGMENT_COLOUR = sum / count;
#endif
}
#endif
