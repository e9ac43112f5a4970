#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _ST_WindVector;
uniform highp vec4 _ST_WindGlobal;
void main()
{
    highp vec4 position = in_POSITION0;
    highp float height = max(position.y + 0.6, 0.0);
    position.xyz += _ST_WindVector.xyz * (_ST_WindVector.w * height * sin(_ST_WindGlobal.x));
    gl_Position = glstate_matrix_mvp * position;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    out_Color = _Color;
}
#endif
