#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _ST_WindVector;
uniform highp vec4 _ST_WindGlobal;
void main()
{
    highp vec4 position = _glesVertex;
    highp float height = max(position.y + 0.6, 0.0);
    position.xyz += _ST_WindVector.xyz * (_ST_WindVector.w * height * sin(_ST_WindGlobal.x));
    gl_Position = glstate_matrix_mvp * position;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main()
{
    gl_FragColor = _Color;
}
#endif
