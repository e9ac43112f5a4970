#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
#define VERTEX_POSITION in_POSITION0
#define VERTEX_UV in_TEXCOORD0
#define PASSED out
#endif
#ifdef FRAGMENT
precision highp float;
#define PASSED in
#define texture2D texture
layout(location = 0) out mediump vec4 out_Color;
#define FRAGMENT_COLOUR out_Color
#endif
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
PASSED highp vec2 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * VERTEX_POSITION;
    xlv_TEXCOORD0 = VERTEX_UV.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform mediump vec4 _Color;
PASSED highp vec2 xlv_TEXCOORD0;
void main()
{
    mediump vec3 colour = texture2D(_MainTex, xlv_TEXCOORD0).rgb;
    mediump float grey = dot(colour, vec3(0.299, 0.587, 0.114));
    FRAGMENT_COLOUR = vec4(mix(colour, vec3(grey), _Color.a) * _Color.rgb, 1.0);
}
#endif
