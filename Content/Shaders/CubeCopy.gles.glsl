#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
// OpenGL ES 2 samples without an explicit level.
uniform lowp samplerCube _MainTex;
varying highp vec3 xlv_TEXCOORD0;
void main()
{
    gl_FragColor = textureCube(_MainTex, xlv_TEXCOORD0);
}
#endif
