#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 vs_NORMAL0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_NORMAL0 = in_NORMAL0;
}
#endif
#ifdef FRAGMENT
uniform lowp samplerCube _MainTex;
in highp vec3 vs_NORMAL0;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    out_Color = texture(_MainTex, vs_NORMAL0);
}
#endif
