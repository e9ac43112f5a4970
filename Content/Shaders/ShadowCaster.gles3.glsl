#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp mat4 nuvra_MatrixVP;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 nuvra_LightShadowBias;
#ifdef SHADOWS_CUBE
uniform highp vec4 _LightPositionRange;
out highp vec3 xlv_TOLIGHT;
#endif
void main()
{
    highp vec4 world = _Object2World * in_POSITION0;
    // Normal offset: slide the surface inwards the more it turns from the
    // light, where the depth map's texels stretch along it.
    if (nuvra_LightShadowBias.z != 0.0)
    {
        highp vec3 n = normalize((vec4(in_NORMAL0, 0.0) * _World2Object).xyz);
        highp vec3 l = normalize(_WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w);
        highp float c = dot(n, l);
        world.xyz -= n * (nuvra_LightShadowBias.z * sqrt(max(0.0, 1.0 - c * c)));
    }
    highp vec4 clip = nuvra_MatrixVP * world;
#ifdef SHADOWS_CUBE
    xlv_TOLIGHT = world.xyz - _LightPositionRange.xyz;
#else
    clip.z += nuvra_LightShadowBias.x;
#endif
    // Casters between the light and the map's near plane still cast:
    // their depth is flattened onto it.
    if (nuvra_LightShadowBias.y != 0.0)
        clip.z = max(clip.z, -clip.w);
    gl_Position = clip;
}
#endif
#ifdef FRAGMENT
layout(location = 0) out highp vec4 out_Color;
#ifdef SHADOWS_CUBE
uniform highp vec4 _LightPositionRange;
uniform highp vec4 nuvra_LightShadowBias;
in highp vec3 xlv_TOLIGHT;
#endif
void main()
{
#ifdef SHADOWS_CUBE
    // The distance from the light as a fraction of its range, the bias
    // pushing it away so a surface does not shadow itself.
    out_Color = vec4((length(xlv_TOLIGHT) + nuvra_LightShadowBias.x) * _LightPositionRange.w);
#else
    out_Color = vec4(0.0);
#endif
}
#endif
