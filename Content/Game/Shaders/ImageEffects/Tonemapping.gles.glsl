#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
#define VERTEX_POSITION _glesVertex
#define VERTEX_UV _glesMultiTexCoord0
#define VERTEX_UV1 _glesMultiTexCoord1
#define PASSED varying
#endif
#ifdef FRAGMENT
precision highp float;
#define PASSED varying
#define FRAGMENT_COLOUR gl_FragColor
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
uniform mediump sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform mediump sampler2D _SmallTex;
uniform lowp sampler2D _Curve;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp vec4 _HdrParams;
mediump vec3 Filmic(mediump vec3 colour)
{
    mediump vec3 x = max(vec3(0.0), colour - 0.004);
    return (x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06);
}
mediump vec3 Shoulder(mediump vec3 x)
{
    const mediump float A = 0.15, B = 0.5, C = 0.1, D = 0.2, E = 0.02, F = 0.3;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
highp float AdaptedAverage()
{
    return exp(texture2D(_SmallTex, vec2(0.5)).r);
}
mediump vec4 FourTaps()
{
    highp vec2 half_texel = _MainTex_TexelSize.xy * 0.5;
    mediump vec4 a = texture2D(_MainTex, xlv_TEXCOORD0 + vec2(-half_texel.x, -half_texel.y));
    mediump vec4 b = texture2D(_MainTex, xlv_TEXCOORD0 + vec2(half_texel.x, -half_texel.y));
    mediump vec4 c = texture2D(_MainTex, xlv_TEXCOORD0 + vec2(-half_texel.x, half_texel.y));
    mediump vec4 d = texture2D(_MainTex, xlv_TEXCOORD0 + vec2(half_texel.x, half_texel.y));
#if defined(FIRST_REDUCTION)
    mediump vec4 l = vec4(Luminance(a.rgb), Luminance(b.rgb), Luminance(c.rgb), Luminance(d.rgb));
    mediump vec4 logs = log(l + 0.001);
    return vec4(dot(logs, vec4(0.25)), max(max(l.x, l.y), max(l.z, l.w)), 0.0, 1.0);
#else
    return vec4((a.r + b.r + c.r + d.r) * 0.25, max(max(a.g, b.g), max(c.g, d.g)), 0.0, 1.0);
#endif
}
void main()
{
#if defined(FIRST_REDUCTION) || defined(FILTERED_REDUCTION)
    FRAGMENT_COLOUR = FourTaps();
#elif defined(ADAPT)
    mediump vec4 measured = texture2D(_MainTex, vec2(0.5));
    FRAGMENT_COLOUR = vec4(measured.rg, 0.0, clamp(0.0125 * _AdaptionSpeed, 0.0, 1.0));
#elif defined(ADAPT_FRESH)
    FRAGMENT_COLOUR = vec4(texture2D(_MainTex, vec2(0.5)).rg, 0.0, 1.0);
#else
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    mediump vec3 colour = frame.rgb;
#if defined(CURVE_LOOKUP)
    mediump float luminance = Luminance(colour);
    mediump float mapped = texture2D(_Curve, vec2(luminance * _RangeScale, 0.5)).r;
    colour *= mapped / max(luminance, 0.001);
#elif defined(PHOTOGRAPHIC)
    colour = vec3(1.0) - exp2(-_ExposureAdjustment * colour);
#elif defined(SIMPLE_REINHARD)
    colour *= _ExposureAdjustment;
    colour = colour / (vec3(1.0) + colour);
#elif defined(FILMIC)
    colour = Filmic(colour * _ExposureAdjustment);
#elif defined(HABLE)
    colour = Shoulder(colour * _ExposureAdjustment * 2.0) / Shoulder(vec3(3.0));
#elif defined(ADAPTIVE_REINHARD)
    mediump float luminance = Luminance(colour);
    highp float scaled = luminance * _HdrParams.x / AdaptedAverage();
    highp float display = scaled * (1.0 + scaled / _HdrParams.w) / (1.0 + scaled);
    colour *= display / max(luminance, 0.001);
#elif defined(ADAPTIVE_FILMIC)
    colour = Filmic(colour * (_HdrParams.x / AdaptedAverage()));
#endif
    FRAGMENT_COLOUR = vec4(colour, frame.a);
#endif
}
#endif
