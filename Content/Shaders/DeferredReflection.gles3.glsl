#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_SCREEN = gl_Position;
    highp vec3 view = (glstate_matrix_modelview0 * in_POSITION0).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = _LightAsQuad > 0.5 ? in_NORMAL0 : view;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraGBufferTexture1;
uniform mediump sampler2D _CameraGBufferTexture2;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform mediump samplerCube nuvra_SpecCube0;
uniform mediump vec4 nuvra_SpecCube0_HDR;
uniform highp vec4 nuvra_SpecCube0_BoxMin;
uniform highp vec4 nuvra_SpecCube0_BoxMax;
uniform highp vec4 nuvra_SpecCube0_ProbePosition;
uniform highp vec4 nuvra_SpecCube1_ProbePosition;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    highp vec3 view = ray * (1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y));
    highp vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
    mediump vec3 specular = texture(_CameraGBufferTexture1, uv).rgb;
    highp vec3 n = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 direction = reflect(normalize(world - _CameraToWorld[3].xyz), n);
    if (nuvra_SpecCube0_ProbePosition.w > 0.0)
    {
        // Box projection: the ray from the surface to the box's wall, seen
        // from the probe's centre.
        highp vec3 toMax = (nuvra_SpecCube0_BoxMax.xyz - world) / direction;
        highp vec3 toMin = (nuvra_SpecCube0_BoxMin.xyz - world) / direction;
        highp vec3 far = max(toMax, toMin);
        highp float t = min(min(far.x, far.y), far.z);
        direction = world + direction * t - nuvra_SpecCube0_ProbePosition.xyz;
    }
    mediump vec4 sampled = texture(nuvra_SpecCube0, direction);
    mediump vec3 colour = sampled.rgb * (nuvra_SpecCube0_HDR.x * pow(max(sampled.a, 1.0 / 256.0), nuvra_SpecCube0_HDR.y));
    // Full weight inside the box, fading to none over the blend distance.
    highp vec3 outside = max(max(nuvra_SpecCube0_BoxMin.xyz - world, world - nuvra_SpecCube0_BoxMax.xyz), vec3(0.0));
    highp float weight = clamp(1.0 - max(max(outside.x, outside.y), outside.z) / nuvra_SpecCube1_ProbePosition.w, 0.0, 1.0);
    out_Color = vec4(colour * specular, weight);
}
#endif
