#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
#ifdef _MAINTEX_UNSET
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#else
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
#ifdef _MAINTEX_UNSET
// The main texture is the default white: the tint alone, with no fetch.
void main()
{
    gl_FragColor = _Color;
}
#else
uniform lowp sampler2D _MainTex;
varying mediump vec2 xlv_TEXCOORD0;
void main()
{
    gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
}
#endif
#endif
