#ifdef VERTEX
// The final pass redraws the base pass's surfaces with depth test equal
// or nearer: both programs must put them at the same depth.
invariant gl_Position;
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 nuvra_SHAr;
uniform mediump vec4 nuvra_SHAg;
uniform mediump vec4 nuvra_SHAb;
uniform mediump vec4 nuvra_SHBr;
uniform mediump vec4 nuvra_SHBg;
uniform mediump vec4 nuvra_SHBb;
uniform mediump vec4 nuvra_SHC;
varying mediump vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_AMBIENT;
void main()
{
    highp vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    mediump vec3 light;
    light.r = dot(nuvra_SHAr, n1);
    light.g = dot(nuvra_SHAg, n1);
    light.b = dot(nuvra_SHAb, n1);
    highp vec4 b = n.xyzz * n.yzzx;
    light.r += dot(nuvra_SHBr, b);
    light.g += dot(nuvra_SHBg, b);
    light.b += dot(nuvra_SHBb, b);
    light += nuvra_SHC.rgb * (n.x * n.x - n.y * n.y);
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_AMBIENT = max(light, vec3(0.0));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump sampler2D _LightBuffer;
uniform highp vec4 _ScreenParams;
varying mediump vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_AMBIENT;
void main()
{
    mediump vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    mediump vec3 buffered = texture2D(_LightBuffer, gl_FragCoord.xy / _ScreenParams.xy).rgb;
#ifdef NUVRA_HDR_ON
    mediump vec3 light = buffered;
#else
    // The LDR buffer holds 2^-light.
    mediump vec3 light = -log2(max(buffered, vec3(1.0 / 1024.0)));
#endif
    gl_FragColor = vec4(albedo.rgb * (light + xlv_AMBIENT), albedo.a);
}
#endif
