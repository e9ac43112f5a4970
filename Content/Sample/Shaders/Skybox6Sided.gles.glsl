#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying mediump vec2 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz, 1.0);
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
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
uniform sampler2D SKY_FACE_TEXTURE;
uniform lowp vec4 _Tint;
varying mediump vec2 xlv_TEXCOORD0;
void main()
{
    mediump vec2 uv = clamp(xlv_TEXCOORD0, 0.0, 1.0);
    gl_FragColor = texture2D(SKY_FACE_TEXTURE, uv) * _Tint;
}
#endif
