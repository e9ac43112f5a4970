#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 xlv_NORMAL0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_NORMAL0 = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform lowp samplerCube _MainTex;
varying highp vec3 xlv_NORMAL0;
void main()
{
    gl_FragColor = textureCube(_MainTex, xlv_NORMAL0);
}
#endif
