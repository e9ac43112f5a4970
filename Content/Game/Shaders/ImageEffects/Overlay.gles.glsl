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
uniform lowp sampler2D _Overlay;
uniform highp vec4 _UV_Transform;
uniform mediump float _Intensity;
void main()
{
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    highp vec2 uv = vec2(dot(xlv_TEXCOORD0, _UV_Transform.xy), dot(xlv_TEXCOORD0, _UV_Transform.zw));
    mediump vec4 over = texture2D(_Overlay, uv);
#if defined(ADD_SUB)
    mediump vec3 blended = frame.rgb + (over.rgb * 2.0 - 1.0) * _Intensity;
#elif defined(SCREEN)
    mediump vec3 blended = mix(frame.rgb, 1.0 - (1.0 - frame.rgb) * (1.0 - over.rgb), _Intensity);
#elif defined(MULTIPLY)
    mediump vec3 blended = mix(frame.rgb, frame.rgb * over.rgb, _Intensity);
#elif defined(OVERLAY)
    mediump vec3 low = 2.0 * frame.rgb * over.rgb;
    mediump vec3 high = 1.0 - 2.0 * (1.0 - frame.rgb) * (1.0 - over.rgb);
    mediump vec3 blended = mix(frame.rgb, mix(low, high, step(0.5, frame.rgb)), _Intensity);
#else
    mediump vec3 blended = mix(frame.rgb, over.rgb, over.a * _Intensity);
#endif
    FRAGMENT_COLOUR = vec4(clamp(blended, 0.0, 1.0), frame.a);
}
#endif
