#version 300 es
#ifdef VERTEX
// Every vertex of a cell sits on the cell's corner; the first coordinates
// name the sprite corner, the second the cell. The cell's bokeh texel sizes
// the quad: a texel without a bokeh gives a quad of no area.
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
in highp vec4 in_TEXCOORD1;
uniform highp sampler2D _Source;
// (size, size times aspect, 0.5, 0.5 times aspect)
uniform highp vec4 _ArScale;
uniform highp float _Intensity;
out highp vec2 xlv_TEXCOORD0;
out mediump vec3 xlv_COLOR;
void main()
{
    highp vec2 texel = 1.0 / vec2(textureSize(_Source, 0));
    highp vec4 bokeh = textureLod(_Source, in_TEXCOORD1.xy + texel * 0.5, 0.0);
    highp vec2 corner = in_TEXCOORD0.xy * 2.0 - 1.0;
    highp vec2 centre = in_POSITION0.xy + texel;
    gl_Position = vec4(centre + corner * _ArScale.xy * bokeh.a, 0.0, 1.0);
    xlv_TEXCOORD0 = in_TEXCOORD0.xy;
    xlv_COLOR = bokeh.rgb * _Intensity;
}
#endif
#ifdef FRAGMENT
precision highp float;
layout(location = 0) out mediump vec4 out_Color;
in highp vec2 xlv_TEXCOORD0;
in mediump vec3 xlv_COLOR;
uniform lowp sampler2D _MainTex;
void main()
{
    lowp vec4 sprite = texture(_MainTex, xlv_TEXCOORD0);
    out_Color = vec4(xlv_COLOR * sprite.rgb * sprite.a, sprite.a);
}
#endif
