#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
varying highp vec4 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _Projector * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _ShadowTex;
varying highp vec4 xlv_TEXCOORD0;
void main()
{
    highp vec2 uv = xlv_TEXCOORD0.xy / xlv_TEXCOORD0.w;
    bool inside = xlv_TEXCOORD0.w > 0.0 && uv.x >= 0.0 && uv.y >= 0.0 && uv.x <= 1.0 && uv.y <= 1.0;
    gl_FragColor = inside ? texture2D(_ShadowTex, uv) : vec4(1.0);
}
#endif
