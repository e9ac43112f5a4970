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
uniform mediump vec4 _FlareTintA;
uniform mediump vec4 _FlareTintB;
uniform mediump vec4 _FlareTintC;
uniform mediump vec4 _FlareTintD;
PASSED highp vec2 xlv_TEXCOORD0;
void main()
{
    highp vec2 mirrored = vec2(1.0) - xlv_TEXCOORD0;
    highp vec2 centre = vec2(0.5);
    mediump vec4 sum = texture2D(_MainTex, mirrored) * _FlareTintA;
    sum += texture2D(_MainTex, centre + (mirrored - centre) * 0.5) * _FlareTintB;
    sum += texture2D(_MainTex, centre + (mirrored - centre) * 0.25) * _FlareTintC;
    sum += texture2D(_MainTex, centre + (xlv_TEXCOORD0 - centre) * 0.75) * _FlareTintD;
    FRAGMENT_COLOUR = sum;
}
#endif
