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
uniform lowp samplerCube _TexA;
uniform lowp samplerCube _TexB;
uniform highp float _value;
varying highp vec3 xlv_TEXCOORD0;
void main()
{
    gl_FragColor = mix(textureCube(_TexA, xlv_TEXCOORD0), textureCube(_TexB, xlv_TEXCOORD0), _value);
}
#endif
