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
uniform highp float _Texel;
uniform highp float _Scale;
uniform highp float _Radius;
varying highp vec3 xlv_TEXCOORD0;
void main()
{
    highp vec3 d = normalize(xlv_TEXCOORD0);
    highp vec3 u = normalize(cross(abs(d.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), d));
    highp vec3 v = cross(d, u);
    highp float step = _Texel * _Scale;
    mediump vec4 sum = vec4(0.0);
    for (int i = -3; i <= 3; ++i)
    {
        highp float o = float(i) * step * _Radius / 3.0;
        sum += textureCube(_MainTex, d + u * o) + textureCube(_MainTex, d + v * o);
    }
    gl_FragColor = sum / 14.0;
}
#endif
