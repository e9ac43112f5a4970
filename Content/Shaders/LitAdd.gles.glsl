#if defined(SHADOWS_DEPTH) && defined(SHADOWS_NATIVE)
#extension GL_EXT_shadow_samplers : require
#endif
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLD;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    xlv_WORLD = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _WorldSpaceCameraPos;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 nuvra_FogStart;
uniform highp vec4 nuvra_FogEnd;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_WORLD;
#ifdef SHADOWS_DEPTH
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
// 1 lit, the shadow's strength term in shadow; a spot's map projects.
mediump float LightShadow(highp vec3 world)
{
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    coord.xyz /= coord.w;
#ifdef SHADOWS_NATIVE
    mediump float lit = shadow2DEXT(_ShadowMapTexture, coord.xyz);
#else
    mediump float lit = texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0;
#endif
    return max(lit, _LightShadowData.x);
}
#endif
#ifdef SHADOWS_CUBE
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
// A point light's map holds, along each direction from the light, the
// distance to the nearest caster as a fraction of the range.
mediump float LightShadowCube(highp vec3 world)
{
    highp vec3 towards = world - _LightPositionRange.xyz;
    highp float distance = length(towards) * _LightPositionRange.w;
    highp float nearest = dot(textureCube(_ShadowMapTexture, towards), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    mediump float lit = nearest < distance * 0.97 ? 0.0 : 1.0;
    return max(lit, _LightShadowData.x);
}
#endif
// The engine's falloff: 1 / (25 x + 1), faded to 0 between 0.64 and 1.
highp float Falloff(highp float x)
{
    highp float a = 1.0 / (25.0 * x + 1.0);
    if (x >= 0.64)
        a *= clamp(1.0 - (x - 0.64) / 0.36, 0.0, 1.0);
    return a;
}
void main()
{
    mediump vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    highp vec3 n = normalize(xlv_NORMAL);
    highp vec3 towards = _WorldSpaceLightPos0.xyz;
    highp float atten = 1.0;
    if (_WorldSpaceLightPos0.w != 0.0)
    {
        towards = normalize(_WorldSpaceLightPos0.xyz - xlv_WORLD);
        highp vec4 local = _LightMatrix0 * vec4(xlv_WORLD, 1.0);
        atten = Falloff(dot(local.xyz, local.xyz));
        // A spot's matrix projects: its last row is not (0, 0, 0, 1).
        highp vec3 projective = vec3(_LightMatrix0[0][3], _LightMatrix0[1][3], _LightMatrix0[2][3]);
        if (dot(projective, projective) > 0.0)
        {
            highp float radius = local.w > 0.0 ? length(local.xy / local.w) : 1.0;
            atten *= 1.0 - smoothstep(0.4, 0.5, radius);
        }
    }
#ifdef SHADOWS_DEPTH
    atten *= LightShadow(xlv_WORLD);
#endif
#ifdef SHADOWS_CUBE
    atten *= LightShadowCube(xlv_WORLD);
#endif
    mediump vec3 colour = albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, towards)) * atten);
    highp float distance = length(xlv_WORLD - _WorldSpaceCameraPos.xyz);
    // No fog range (fog vectors never set) means no fog.
    highp float range = nuvra_FogEnd.x - nuvra_FogStart.x;
    highp float fog = range > 1e-4 ? clamp((nuvra_FogEnd.x - distance) / range, 0.0, 1.0) : 1.0;
    gl_FragColor = vec4(colour * fog, 0.0);
}
#endif
