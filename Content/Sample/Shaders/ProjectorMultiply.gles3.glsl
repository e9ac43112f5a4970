#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
out highp vec4 vs_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_TEXCOORD0 = _Projector * in_POSITION0;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _ShadowTex;
in highp vec4 vs_TEXCOORD0;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec2 uv = vs_TEXCOORD0.xy / vs_TEXCOORD0.w;
    bool inside = vs_TEXCOORD0.w > 0.0 && all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0)));
    out_Color = inside ? texture(_ShadowTex, uv) : vec4(1.0);
}
#endif
