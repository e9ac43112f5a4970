#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 xlv_DIRECTION;
varying mediump vec2 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz, 1.0);
    xlv_DIRECTION = _glesVertex.xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _FrontTex;
uniform sampler2D _BackTex;
uniform sampler2D _LeftTex;
uniform sampler2D _RightTex;
uniform sampler2D _UpTex;
uniform sampler2D _DownTex;
uniform lowp vec4 _Tint;
varying highp vec3 xlv_DIRECTION;
varying mediump vec2 xlv_TEXCOORD0;
void main()
{
    highp vec3 d = xlv_DIRECTION;
    highp vec3 a = abs(d);
    mediump vec2 uv = clamp(xlv_TEXCOORD0, 0.0, 1.0);
    lowp vec4 c;
    if (a.y >= a.x && a.y >= a.z)
        c = d.y > 0.0 ? texture2D(_UpTex, uv) : texture2D(_DownTex, uv);
    else if (a.x >= a.z)
        c = d.x > 0.0 ? texture2D(_LeftTex, uv) : texture2D(_RightTex, uv);
    else
        c = d.z > 0.0 ? texture2D(_FrontTex, uv) : texture2D(_BackTex, uv);
    gl_FragColor = c * _Tint;
}
#endif
