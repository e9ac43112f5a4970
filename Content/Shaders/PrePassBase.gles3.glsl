#version 300 es
#ifdef VERTEX
// The final pass redraws the base pass's surfaces with depth test equal
// or nearer: both programs must put them at the same depth.
invariant gl_Position;
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
out highp vec3 xlv_NORMAL;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_NORMAL = normalize((vec4(in_NORMAL0, 0.0) * _World2Object).xyz);
}
#endif
#ifdef FRAGMENT
in highp vec3 xlv_NORMAL;
layout(location = 0) out mediump vec4 out_Normal;
void main()
{
    // The world normal; no specular power (alpha 0).
    out_Normal = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 0.0);
}
#endif
