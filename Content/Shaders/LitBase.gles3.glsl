#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 nuvra_MatrixV;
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
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out mediump vec3 xlv_LIGHT;
out highp float xlv_DISTANCE;
#ifdef SHADOWS_DEPTH
out highp vec4 xlv_WORLD; // world position, view depth
#endif
void main()
{
    highp vec3 world = (_Object2World * in_POSITION0).xyz;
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
    highp vec4 dx = nuvra_4LightPosX0 - world.x;
    highp vec4 dy = nuvra_4LightPosY0 - world.y;
    highp vec4 dz = nuvra_4LightPosZ0 - world.z;
    highp vec4 lengthSq = dx * dx + dy * dy + dz * dz;
    highp vec4 ndotl = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(max(lengthSq, vec4(1e-6))));
    highp vec4 atten = ndotl / (1.0 + lengthSq * nuvra_4LightAtten0);
    light += nuvra_LightColor0.rgb * atten.x + nuvra_LightColor1.rgb * atten.y + nuvra_LightColor2.rgb * atten.z +
             nuvra_LightColor3.rgb * atten.w;
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_NORMAL = n;
    xlv_LIGHT = max(light, vec3(0.0));
    xlv_DISTANCE = length(world - _WorldSpaceCameraPos.xyz);
#ifdef SHADOWS_DEPTH
    xlv_WORLD = vec4(world, -(nuvra_MatrixV * vec4(world, 1.0)).z);
#endif
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp vec4 nuvra_FogStart;
uniform highp vec4 nuvra_FogEnd;
uniform mediump vec4 nuvra_FogColor;
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in mediump vec3 xlv_LIGHT;
in highp float xlv_DISTANCE;
#ifdef SHADOWS_SCREEN
// The light's shadow gathered on screen for this camera: one texel per pixel.
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ScreenParams;
#endif
#ifdef SHADOWS_DEPTH
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 nuvra_ShadowSplitSpheres0;
uniform highp vec4 nuvra_ShadowSplitSpheres1;
uniform highp vec4 nuvra_ShadowSplitSpheres2;
uniform highp vec4 nuvra_ShadowSplitSpheres3;
uniform highp vec4 nuvra_ShadowSplitSqRadii;
uniform highp vec4 nuvra_ShadowFadeCenterAndType;
#ifdef SHADOWS_NATIVE
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
in highp vec4 xlv_WORLD;
// The cascade a point falls in: the first split sphere holding it under
// stable fit, else the view-depth slice (one cascade fills every slot).
highp vec4 ShadowCoord(highp vec3 world, highp float viewDepth)
{
#ifdef SHADOWS_SPLIT_SPHERES
    highp vec3 d0 = world - nuvra_ShadowSplitSpheres0.xyz;
    highp vec3 d1 = world - nuvra_ShadowSplitSpheres1.xyz;
    highp vec3 d2 = world - nuvra_ShadowSplitSpheres2.xyz;
    highp vec3 d3 = world - nuvra_ShadowSplitSpheres3.xyz;
    highp vec4 distances = vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3));
    bvec4 inside = lessThan(distances, nuvra_ShadowSplitSqRadii);
#else
    bvec4 inside = bvec4(viewDepth < _LightSplitsFar.x, viewDepth < _LightSplitsFar.y,
                         viewDepth < _LightSplitsFar.z, viewDepth < _LightSplitsFar.w);
#endif
    highp vec4 point = vec4(world, 1.0);
    if (inside.x)
        return _World2Shadow * point;
    if (inside.y)
        return _World2Shadow1 * point;
    if (inside.z)
        return _World2Shadow2 * point;
    return _World2Shadow3 * point;
}
// 1 lit, the shadow's strength term in shadow, fading out towards the
// shadow distance.
mediump float ShadowAttenuation(highp vec3 world, highp float viewDepth)
{
    highp vec4 coord = ShadowCoord(world, viewDepth);
#ifdef SHADOWS_NATIVE
    mediump float lit = texture(_ShadowMapTexture, coord.xyz);
#else
    mediump float lit = texture(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0;
#endif
    highp float distance = nuvra_ShadowFadeCenterAndType.w > 0.5 ? length(world - nuvra_ShadowFadeCenterAndType.xyz)
                                                                  : viewDepth;
    highp float fade = clamp(distance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(max(lit, _LightShadowData.x), 1.0, fade);
}
#endif
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    mediump vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    highp vec3 n = normalize(xlv_NORMAL);
    mediump float shadow = 1.0;
#ifdef SHADOWS_DEPTH
    shadow = ShadowAttenuation(xlv_WORLD.xyz, xlv_WORLD.w);
#endif
#ifdef SHADOWS_SCREEN
    shadow = texture(_ShadowMapTexture, gl_FragCoord.xy / _ScreenParams.xy).r;
#endif
    mediump vec3 light = xlv_LIGHT + _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * shadow);
    mediump vec3 colour = albedo.rgb * light;
    // No fog range (fog vectors never set) means no fog.
    highp float range = nuvra_FogEnd.x - nuvra_FogStart.x;
    highp float fog = range > 1e-4 ? clamp((nuvra_FogEnd.x - xlv_DISTANCE) / range, 0.0, 1.0) : 1.0;
    out_Color = vec4(mix(nuvra_FogColor.rgb, colour, fog), albedo.a);
}
#endif
