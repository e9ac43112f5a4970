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
uniform mediump sampler2D _LightBuffer;
in highp vec4 xlv_SCREEN;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    // The LDR buffer holds 2^-light: its logarithm is the light again.
    mediump vec3 encoded = max(texture(_LightBuffer, uv).rgb, vec3(1.0 / 1024.0));
    out_Color = vec4(-log2(encoded), 1.0);
}
#endif
