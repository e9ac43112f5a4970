#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
attribute highp vec4 _glesMultiTexCoord2;
attribute highp vec4 _glesMultiTexCoord3;
#define VERTEX_POSITION _glesVertex
#define VERTEX_UV _glesMultiTexCoord0
#define VERTEX_UV1 _glesMultiTexCoord1
#define VERTEX_UV2 _glesMultiTexCoord2
#define VERTEX_UV3 _glesMultiTexCoord3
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
PASSED highp vec2 xlv_TEXCOORD2;
PASSED highp vec2 xlv_TEXCOORD3;
void main()
{
    gl_Position = glstate_matrix_mvp * VERTEX_POSITION;
    xlv_TEXCOORD0 = VERTEX_UV.xy;
    xlv_TEXCOORD1 = VERTEX_UV1.xy;
    xlv_TEXCOORD2 = VERTEX_UV2.xy;
    xlv_TEXCOORD3 = VERTEX_UV3.xy;
    // The immediate-mode quads draw in 0..1 over the target: their position
    // is the screen coordinate.
    xlv_SCREEN = VERTEX_POSITION.xy;
}
#endif
#ifdef FRAGMENT
PASSED highp vec2 xlv_TEXCOORD0;
PASSED highp vec2 xlv_TEXCOORD1;
PASSED highp vec2 xlv_SCREEN;
PASSED highp vec2 xlv_TEXCOORD2;
PASSED highp vec2 xlv_TEXCOORD3;
mediump float Luminance(mediump vec3 colour)
{
    return dot(colour, vec3(0.22, 0.707, 0.071));
}
uniform lowp sampler2D _MainTex;
void main()
{
    mediump vec4 sum = texture2D(_MainTex, xlv_TEXCOORD0) + texture2D(_MainTex, xlv_TEXCOORD1) +
                       texture2D(_MainTex, xlv_TEXCOORD2) + texture2D(_MainTex, xlv_TEXCOORD3);
    FRAGMENT_COLOUR = sum * 0.25;
}
#endif
