#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _ClipRange;
out lowp vec4 vs_COLOR0;
out mediump vec2 vs_TEXCOORD0;
out highp vec2 vs_TEXCOORD1;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_COLOR0 = in_COLOR0;
    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vs_TEXCOORD1 = in_POSITION0.xy * _ClipRange.zw + _ClipRange.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform highp vec4 _ClipArgs;
in lowp vec4 vs_COLOR0;
in mediump vec2 vs_TEXCOORD0;
in highp vec2 vs_TEXCOORD1;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec2 factor = (vec2(1.0) - abs(vs_TEXCOORD1)) * _ClipArgs.xy;
    out_Color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0;
    out_Color.a *= clamp(min(factor.x, factor.y), 0.0, 1.0);
}
#endif
