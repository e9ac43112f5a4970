#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 vs_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_TEXCOORD0 = in_TEXCOORD0.xyz;
}
#endif
#ifdef FRAGMENT
uniform lowp samplerCube _MainTex;
uniform highp float _Texel;
uniform highp float _Scale;
uniform highp float _Radius;
uniform highp float _Level;
in highp vec3 vs_TEXCOORD0;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec3 d = normalize(vs_TEXCOORD0);
    highp vec3 u = normalize(cross(abs(d.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), d));
    highp vec3 v = cross(d, u);
    highp float step = _Texel * _Scale;
    mediump vec4 sum = vec4(0.0);
    for (int i = -3; i <= 3; ++i)
    {
        highp float o = float(i) * step * _Radius / 3.0;
        sum += textureLod(_MainTex, d + u * o, _Level) + textureLod(_MainTex, d + v * o, _Level);
    }
    out_Color = sum / 14.0;
}
#endif
