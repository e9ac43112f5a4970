#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
in highp vec4 in_TEXCOORD0;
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
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out mediump vec3 xlv_AMBIENT;
void main()
{
    highp vec3 n = normalize((vec4(in_NORMAL0, 0.0) * _World2Object).xyz);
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
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_NORMAL = n;
    xlv_AMBIENT = max(light, vec3(0.0));
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in mediump vec3 xlv_AMBIENT;
layout(location = 0) out mediump vec4 out_Albedo;
layout(location = 1) out mediump vec4 out_Specular;
layout(location = 2) out mediump vec4 out_Normal;
layout(location = 3) out mediump vec4 out_Emission;
void main()
{
    mediump vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    out_Albedo = vec4(albedo.rgb, 1.0);
    out_Specular = vec4(0.0);
    out_Normal = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 1.0);
    mediump vec3 ambient = albedo.rgb * xlv_AMBIENT;
#ifdef NUVRA_HDR_ON
    out_Emission = vec4(ambient, 1.0);
#else
    out_Emission = vec4(exp2(-ambient), 1.0);
#endif
}
#endif
