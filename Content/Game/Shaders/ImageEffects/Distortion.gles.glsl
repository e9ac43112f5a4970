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
uniform highp mat4 _RotationMatrix;
uniform highp vec4 _CenterRadius;
uniform highp float _Angle;
void main()
{
    highp vec2 offset = xlv_TEXCOORD0 - _CenterRadius.xy;
#if defined(TWIRL)
    // The full rotation at the centre, none at the radius.
    highp vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
    highp float reach = min(1.0, length(offset / _CenterRadius.zw));
    highp vec2 uv = mix(turned, offset, reach) + _CenterRadius.xy;
#else
    // The angle falls off with the square of the distance: a whirl.
    highp float fall = max(1.0 - length(offset / _CenterRadius.zw), 0.0);
    highp float angle = fall * fall * _Angle;
    highp float c = cos(angle);
    highp float s = sin(angle);
    highp vec2 uv = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y) + _CenterRadius.xy;
#endif
    FRAGMENT_COLOUR = texture2D(_MainTex, uv);
}
#endif
