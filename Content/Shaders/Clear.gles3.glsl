#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 vs_COLOR0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_COLOR0 = in_COLOR0;
}
#endif
#ifdef FRAGMENT
in lowp vec4 vs_COLOR0;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    out_Color = vs_COLOR0;
}
#endif
