#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 vs_DIRECTION;
out mediump vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(in_POSITION0.xyz, 1.0);
    vs_DIRECTION = in_POSITION0.xyz;
    vs_TEXCOORD0 = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _FrontTex;
uniform lowp sampler2D _BackTex;
uniform lowp sampler2D _LeftTex;
uniform lowp sampler2D _RightTex;
uniform lowp sampler2D _UpTex;
uniform lowp sampler2D _DownTex;
uniform lowp vec4 _Tint;
in highp vec3 vs_DIRECTION;
in mediump vec2 vs_TEXCOORD0;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec3 d = vs_DIRECTION;
    highp vec3 a = abs(d);
    mediump vec2 uv = clamp(vs_TEXCOORD0, 0.0, 1.0);
    lowp vec4 c;
    if (a.y >= a.x && a.y >= a.z)
        c = d.y > 0.0 ? texture(_UpTex, uv) : texture(_DownTex, uv);
    else if (a.x >= a.z)
        c = d.x > 0.0 ? texture(_LeftTex, uv) : texture(_RightTex, uv);
    else
        c = d.z > 0.0 ? texture(_FrontTex, uv) : texture(_BackTex, uv);
    out_Color = c * _Tint;
}
#endif
