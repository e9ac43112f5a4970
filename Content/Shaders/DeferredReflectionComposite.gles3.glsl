#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec4 xlv_SCREEN;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _CameraReflectionsTexture;
in highp vec4 xlv_SCREEN;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    mediump vec3 reflection = texture(_CameraReflectionsTexture, uv).rgb;
#ifdef NUVRA_HDR_ON
    out_Color = vec4(reflection, 0.0);
#else
    // The LDR buffer holds 2^-light: light adds as a factor.
    out_Color = vec4(exp2(-reflection), 1.0);
#endif
}
#endif
