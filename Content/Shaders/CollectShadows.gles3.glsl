#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_RAY;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_TEXCOORD0 = in_TEXCOORD0.xy;
    // The view-space point on the far plane behind this corner.
    xlv_RAY = in_NORMAL0;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_RAY;
#ifdef SHADOWS_DEPTH
uniform highp mat4 _World2Shadow;
#ifdef SHADOWMAP_PCF_5X5
uniform highp vec4 nuvra_ShadowMapTexel;
#endif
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
#ifdef SHADOWMAP_PCF_5X5
    // 25 compares a texel apart, averaged: a soft edge one map texel wide
    // either side.
    mediump float lit = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
        {
            highp vec3 c = coord.xyz + vec3(vec2(float(x), float(y)) * nuvra_ShadowMapTexel.xy, 0.0);
            lit += texture(_ShadowMapTexture, c);
        }
    lit *= 0.04;
#else
    mediump float lit = texture(_ShadowMapTexture, coord.xyz);
#endif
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
    mediump float shadow = 1.0;
#ifdef SHADOWS_DEPTH
    // The visible surface's view position: the far-plane ray scaled by its
    // depth as a fraction of the far plane.
    highp float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    highp vec3 view = xlv_RAY * (1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y));
    highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
    shadow = ShadowAttenuation(world, view.z);
#endif
    out_Color = vec4(shadow);
}
#endif
