#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
out highp vec4 vs_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_TEXCOORD0.xyz = normalize(mat3(glstate_matrix_invtrans_modelview0) * in_NORMAL0);
    vs_TEXCOORD0.w = -(glstate_matrix_modelview0 * in_POSITION0).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
in highp vec4 vs_TEXCOORD0;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec3 n = vs_TEXCOORD0.xyz;
    highp vec2 enc = (n.xy / (n.z + 1.0)) / 1.7777 * 0.5 + 0.5;
    highp vec2 depth = vec2(1.0, 255.0) * clamp(vs_TEXCOORD0.w, 0.0, 1.0);
    depth = fract(depth);
    depth.x -= depth.y / 255.0;
    out_Color = vec4(enc, depth);
}
#endif
