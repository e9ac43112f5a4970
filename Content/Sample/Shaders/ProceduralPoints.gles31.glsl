#version 310 es
#ifdef VERTEX
layout(std430, binding = 0) readonly buffer _Points { highp vec4 points[]; };
void main()
{
    gl_Position = points[gl_VertexID];
    gl_PointSize = 6.0;
}
#endif
#ifdef FRAGMENT
uniform mediump vec4 _Color;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    out_Color = _Color;
}
#endif
