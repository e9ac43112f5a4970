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
uniform highp sampler2D _RgbTex;
uniform highp sampler2D _ZCurve;
uniform highp sampler2D _RgbDepthTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform mediump float _Saturation;
// Each channel through its row of a 256 x 4 table: rows 0-2 hold red,
// green and blue; the coordinate lands on texel centres, so an identity
// table gives the input back.
mediump vec3 Curves(highp sampler2D table, mediump vec3 colour)
{
    highp vec3 u = colour * (255.0 / 256.0) + 0.5 / 256.0;
    return vec3(texture2D(table, vec2(u.r, 0.125)).r, texture2D(table, vec2(u.g, 0.375)).r,
                texture2D(table, vec2(u.b, 0.625)).r);
}
void main()
{
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    mediump vec3 graded = Curves(_RgbTex, frame.rgb);
#if defined(DEPTH)
    highp float depth = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    mediump float weight = texture2D(_ZCurve, vec2(linear01 * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).r;
    graded = mix(graded, Curves(_RgbDepthTex, frame.rgb), weight);
#endif
    mediump float grey = Luminance(graded);
    FRAGMENT_COLOUR = vec4(mix(vec3(grey), graded, _Saturation), frame.a);
}
#endif
