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
uniform highp vec4 _BlurOffsets;
uniform mediump vec4 _Threshold;
uniform mediump vec4 _StreakTint;
uniform mediump float _StreakSaturation;
uniform mediump float _StreakWidth;
PASSED highp vec2 xlv_TEXCOORD0;
void main()
{
    highp vec2 uv = xlv_TEXCOORD0;
#if defined(BLUR)
    // A seven-tap Gaussian along the offsets.
    highp vec2 stride = _BlurOffsets.xy;
    mediump vec4 sum = texture2D(_MainTex, uv) * 0.324;
    sum += (texture2D(_MainTex, uv + stride) + texture2D(_MainTex, uv - stride)) * 0.232;
    sum += (texture2D(_MainTex, uv + stride * 2.0) + texture2D(_MainTex, uv - stride * 2.0)) * 0.0855;
    sum += (texture2D(_MainTex, uv + stride * 3.0) + texture2D(_MainTex, uv - stride * 3.0)) * 0.0205;
    FRAGMENT_COLOUR = sum;
#elif defined(STREAK_PRE)
    mediump vec4 colour = texture2D(_MainTex, uv);
    mediump vec3 bright = max(colour.rgb - vec3(_Threshold.x), vec3(0.0)) * _Threshold.y;
    mediump float grey = dot(bright, vec3(0.3, 0.59, 0.11));
    FRAGMENT_COLOUR = vec4(mix(vec3(grey), bright, _StreakSaturation) * _StreakTint.rgb, 1.0);
#elif defined(STREAK_STRETCH)
    // The brightest of seven taps along the streak, reaching further each pass.
    highp vec2 stride = _BlurOffsets.xy * _StreakWidth * 0.25;
    mediump vec4 brightest = texture2D(_MainTex, uv);
    brightest = max(brightest, texture2D(_MainTex, uv + stride));
    brightest = max(brightest, texture2D(_MainTex, uv - stride));
    brightest = max(brightest, texture2D(_MainTex, uv + stride * 2.0) * 0.8);
    brightest = max(brightest, texture2D(_MainTex, uv - stride * 2.0) * 0.8);
    brightest = max(brightest, texture2D(_MainTex, uv + stride * 3.0) * 0.6);
    brightest = max(brightest, texture2D(_MainTex, uv - stride * 3.0) * 0.6);
    FRAGMENT_COLOUR = brightest;
#else
    FRAGMENT_COLOUR = texture2D(_MainTex, uv);
#endif
}
#endif
