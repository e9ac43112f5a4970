#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
uniform highp vec4 _MainTex_ST;
out lowp vec4 vs_COLOR0;
out mediump vec2 vs_TEXCOORD0;
out highp vec2 vs_TEXCOORD1;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_COLOR0 = in_COLOR0;
    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vs_TEXCOORD1 = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * in_POSITION0)).xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp sampler2D _GUIClipTexture;

in lowp vec4 vs_COLOR0;
in mediump vec2 vs_TEXCOORD0;
in highp vec2 vs_TEXCOORD1;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    lowp vec4 texel = texture(_MainTex, vs_TEXCOORD0);
    lowp float clip = texture(_GUIClipTexture, vs_TEXCOORD1).a;
    out_Color = texel * vs_COLOR0; out_Color.a *= clip;
}
#endif
