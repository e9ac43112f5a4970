#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 nuvra_4LightPosX0;
uniform highp vec4 nuvra_4LightPosY0;
uniform highp vec4 nuvra_4LightPosZ0;
uniform highp vec4 nuvra_4LightAtten0;
uniform mediump vec4 nuvra_LightColor0;
uniform mediump vec4 nuvra_LightColor1;
uniform mediump vec4 nuvra_LightColor2;
uniform mediump vec4 nuvra_LightColor3;
uniform mediump vec4 nuvra_SHAr;
uniform mediump vec4 nuvra_SHAg;
uniform mediump vec4 nuvra_SHAb;
uniform mediump vec4 nuvra_SHBr;
uniform mediump vec4 nuvra_SHBg;
uniform mediump vec4 nuvra_SHBb;
uniform mediump vec4 nuvra_SHC;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_LIGHT;
varying highp float xlv_DISTANCE;
void main()
{
    highp vec3 world = (_Object2World * _glesVertex).xyz;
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
    highp vec4 dx = nuvra_4LightPosX0 - world.x;
    highp vec4 dy = nuvra_4LightPosY0 - world.y;
    highp vec4 dz = nuvra_4LightPosZ0 - world.z;
    highp vec4 lengthSq = dx * dx + dy * dy + dz * dz;
    highp vec4 ndotl = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(max(lengthSq, vec4(1e-6))));
    highp vec4 atten = ndotl / (1.0 + lengthSq * nuvra_4LightAtten0);
    light += nuvra_LightColor0.rgb * atten.x + nuvra_LightColor1.rgb * atten.y + nuvra_LightColor2.rgb * atten.z +
             nuvra_LightColor3.rgb * atten.w;
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_NORMAL = n;
    xlv_LIGHT = max(light, vec3(0.0));
    xlv_DISTANCE = length(world - _WorldSpaceCameraPos.xyz);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp vec4 nuvra_FogStart;
uniform highp vec4 nuvra_FogEnd;
uniform mediump vec4 nuvra_FogColor;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying mediump vec3 xlv_LIGHT;
varying highp float xlv_DISTANCE;
void main()
{
    mediump vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    highp vec3 n = normalize(xlv_NORMAL);
    mediump vec3 light = xlv_LIGHT + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
    mediump vec3 colour = albedo.rgb * light;
    // No fog range (fog vectors never set) means no fog.
    highp float range = nuvra_FogEnd.x - nuvra_FogStart.x;
    highp float fog = range > 1e-4 ? clamp((nuvra_FogEnd.x - xlv_DISTANCE) / range, 0.0, 1.0) : 1.0;
    gl_FragColor = vec4(mix(nuvra_FogColor.rgb, colour, fog), albedo.a);
}
#endif
