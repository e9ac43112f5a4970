#ifdef VERTEX
// The final pass (and, where depth cannot be copied, the depth pass)
// redraws the base pass's surfaces with depth test equal or nearer: every
// program must put them at the same depth.
invariant gl_Position;
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
varying highp vec3 xlv_NORMAL;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_NORMAL = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
}
#endif
#ifdef FRAGMENT
varying highp vec3 xlv_NORMAL;
void main()
{
    // The world normal; no specular power (alpha 0).
    gl_FragColor = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 0.0);
}
#endif
