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
uniform lowp sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform mediump float _ChromaticAberration;
uniform mediump float _AxialAberration;
uniform highp vec4 _BlurDistance;
uniform highp float _Luminance;
void main()
{
#if defined(COPY)
    FRAGMENT_COLOUR = texture2D(_MainTex, xlv_TEXCOORD0);
#else
    highp vec2 coords = (xlv_TEXCOORD0 - 0.5) * 2.0;
    highp float edge = dot(coords, coords);
    // Red and blue drift apart towards the edges.
    highp vec2 drift = coords * edge * _ChromaticAberration * 0.01;
    mediump vec4 colour = texture2D(_MainTex, xlv_TEXCOORD0);
    colour.r = texture2D(_MainTex, xlv_TEXCOORD0 - drift).r;
    colour.b = texture2D(_MainTex, xlv_TEXCOORD0 + drift).b;
#if defined(ADVANCED)
    // Axial fringes: bright neighbours along the blur distance bleed purple,
    // the more the brighter they are than this texel.
    highp vec2 reach = coords * edge * _MainTex_TexelSize.xy;
    mediump vec4 near = texture2D(_MainTex, xlv_TEXCOORD0 + reach * _BlurDistance.x);
    mediump vec4 far = texture2D(_MainTex, xlv_TEXCOORD0 + reach * _BlurDistance.y);
    highp float own = dot(colour.rgb, vec3(0.22, 0.707, 0.071));
    highp float around = dot((near.rgb + far.rgb) * 0.5, vec3(0.22, 0.707, 0.071));
    highp float bleed = clamp(max(around - own, 0.0) * _Luminance, 0.0, 1.0) * _AxialAberration;
    colour.rb = mix(colour.rb, (near.rb + far.rb) * 0.5, bleed);
#endif
    FRAGMENT_COLOUR = colour;
#endif
}
#endif
