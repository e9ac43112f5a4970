#if defined(SHADOWS_DEPTH) && defined(SHADOWS_NATIVE)
#extension GL_EXT_shadow_samplers : require
#endif
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    // A quad's corners bring their far-plane rays; a volume's vertices
    // their view position (looking down +Z), scaled per pixel.
    highp vec3 view = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = _LightAsQuad > 0.5 ? _glesNormal : view;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
#ifdef SHADOWS_DEPTH
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightShadowData;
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
// A directional light's cascade holding the point; a spot's one map.
highp vec4 ShadowCoord(highp vec3 world, highp float viewDepth)
{
    highp vec4 point = vec4(world, 1.0);
    if (_WorldSpaceLightPos0.w != 0.0)
        return _World2Shadow * point;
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
    if (inside.x)
        return _World2Shadow * point;
    if (inside.y)
        return _World2Shadow1 * point;
    if (inside.z)
        return _World2Shadow2 * point;
    return _World2Shadow3 * point;
}
mediump float LightShadow(highp vec3 world, highp float viewDepth)
{
    highp vec4 coord = ShadowCoord(world, viewDepth);
    coord.xyz /= coord.w;
#ifdef SHADOWS_NATIVE
    mediump float lit = shadow2DEXT(_ShadowMapTexture, coord.xyz);
#else
    mediump float lit = texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0;
#endif
    mediump float shadow = max(lit, _LightShadowData.x);
    if (_WorldSpaceLightPos0.w != 0.0)
        return shadow;
    // A directional light's shadow fades out towards the shadow distance.
    highp float distance = nuvra_ShadowFadeCenterAndType.w > 0.5 ? length(world - nuvra_ShadowFadeCenterAndType.xyz)
                                                                  : viewDepth;
    highp float fade = clamp(distance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(shadow, 1.0, fade);
}
#endif
#ifdef SHADOWS_SCREEN
uniform highp sampler2D _ShadowMapTexture;
#endif
#ifdef SHADOWS_CUBE
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
mediump float LightShadowCube(highp vec3 world)
{
    highp vec3 towards = world - _LightPositionRange.xyz;
    highp float distance = length(towards) * _LightPositionRange.w;
    highp float nearest = dot(textureCube(_ShadowMapTexture, towards), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    mediump float lit = nearest < distance * 0.97 ? 0.0 : 1.0;
    return max(lit, _LightShadowData.x);
}
#endif
// The forward passes' falloff, so both paths light a surface alike.
highp float Falloff(highp float x)
{
    highp float a = 1.0 / (25.0 * x + 1.0);
    if (x >= 0.64)
        a *= clamp(1.0 - (x - 0.64) / 0.36, 0.0, 1.0);
    return a;
}
void main()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    // The surface's view position: the far-plane ray scaled by its depth
    // as a fraction of the far plane.
    highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    highp vec3 view = ray * (1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y));
    highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
    // The light alone: the objects' final pass brings their albedo.
    mediump vec3 albedo = vec3(1.0);
    highp vec3 n = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 towards = _WorldSpaceLightPos0.xyz;
    highp float atten = 1.0;
    if (_WorldSpaceLightPos0.w != 0.0)
    {
        towards = normalize(_WorldSpaceLightPos0.xyz - world);
        highp vec4 local = _LightMatrix0 * vec4(world, 1.0);
        atten = Falloff(dot(local.xyz, local.xyz));
        highp vec3 projective = vec3(_LightMatrix0[0][3], _LightMatrix0[1][3], _LightMatrix0[2][3]);
        if (dot(projective, projective) > 0.0)
        {
            highp float radius = local.w > 0.0 ? length(local.xy / local.w) : 1.0;
            atten *= 1.0 - smoothstep(0.4, 0.5, radius);
            // Nothing behind a spot is lit.
            if (local.w <= 0.0)
                atten = 0.0;
        }
    }
#ifdef SHADOWS_DEPTH
    atten *= LightShadow(world, view.z);
#endif
#ifdef SHADOWS_SCREEN
    atten *= texture2D(_ShadowMapTexture, uv).r;
#endif
#ifdef SHADOWS_CUBE
    atten *= LightShadowCube(world);
#endif
    mediump vec3 colour = albedo * _LightColor0.rgb * (max(0.0, dot(n, towards)) * atten);
#ifdef NUVRA_HDR_ON
    gl_FragColor = vec4(colour, 0.0);
#else
    // The LDR buffer multiplies 2^-light in.
    gl_FragColor = vec4(exp2(-colour), 1.0);
#endif
}
#endif
