#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
#ifdef _MAINTEX_UNSET
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
}
#else
in highp vec4 in_TEXCOORD0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
layout(location = 0) out mediump vec4 out_Color;
#ifdef _MAINTEX_UNSET
// The main texture is the default white: the tint alone, with no fetch.
void main()
{
    out_Color = _Color;
}
#else
uniform lowp sampler2D _MainTex;
in mediump vec2 vs_TEXCOORD0;
void main()
{
    out_Color = texture(_MainTex, vs_TEXCOORD0) * _Color;
}
#endif
#endif
