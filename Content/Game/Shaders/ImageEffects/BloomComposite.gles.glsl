#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
#define VERTEX_POSITION _glesVertex
#define VERTEX_UV _glesMultiTexCoord0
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
void main()
{
    gl_Position = glstate_matrix_mvp * VERTEX_POSITION;
    xlv_TEXCOORD0 = VERTEX_UV.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp sampler2D _CompositeSource;
uniform mediump float _Intensity;
PASSED highp vec2 xlv_TEXCOORD0;
void main()
{
    mediump vec4 bloom = texture2D(_MainTex, xlv_TEXCOORD0);
#if defined(SCREEN_BLEND)
    mediump vec4 frame = texture2D(_CompositeSource, xlv_TEXCOORD0);
    FRAGMENT_COLOUR = vec4(1.0) - (vec4(1.0) - bloom * _Intensity) * (vec4(1.0) - frame);
#elif defined(ADD_BLEND)
    FRAGMENT_COLOUR = texture2D(_CompositeSource, xlv_TEXCOORD0) + bloom * _Intensity;
#elif defined(MASK)
    FRAGMENT_COLOUR = bloom * texture2D(_CompositeSource, xlv_TEXCOORD0);
#elif defined(MASK_ONLY)
    FRAGMENT_COLOUR = texture2D(_CompositeSource, xlv_TEXCOORD0);
#elif defined(SCALED)
    FRAGMENT_COLOUR = bloom * _Intensity;
#else
    FRAGMENT_COLOUR = bloom;
#endif
}
#endif
