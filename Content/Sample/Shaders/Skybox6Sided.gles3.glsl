#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out mediump vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(in_POSITION0.xyz, 1.0);
    vs_TEXCOORD0 = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
#if defined(SKY_FACE_FRONT)
#define SKY_FACE_TEXTURE _FrontTex
#elif defined(SKY_FACE_BACK)
#define SKY_FACE_TEXTURE _BackTex
#elif defined(SKY_FACE_LEFT)
#define SKY_FACE_TEXTURE _LeftTex
#elif defined(SKY_FACE_RIGHT)
#define SKY_FACE_TEXTURE _RightTex
#elif defined(SKY_FACE_UP)
#define SKY_FACE_TEXTURE _UpTex
#else
#define SKY_FACE_TEXTURE _DownTex
#endif
uniform lowp sampler2D SKY_FACE_TEXTURE;
uniform lowp vec4 _Tint;
in mediump vec2 vs_TEXCOORD0;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    mediump vec2 uv = clamp(vs_TEXCOORD0, 0.0, 1.0);
    out_Color = texture(SKY_FACE_TEXTURE, uv) * _Tint;
}
#endif
