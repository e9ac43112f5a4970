#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
#define VERTEX_POSITION _glesVertex
#define VERTEX_UV _glesMultiTexCoord0
#define VERTEX_UV1 _glesMultiTexCoord1
#define PASSED varying
#endif
#ifdef FRAGMENT
precision highp float;
#define PASSED varying
#define FRAGMENT_COLOUR gl_FragColor
#endif
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
PASSED highp vec2 xlv_TEXCOORD0;
PASSED highp vec2 xlv_TEXCOORD1;
PASSED highp vec2 xlv_SCREEN;
void main()
{
    gl_Position = glstate_matrix_mvp * VERTEX_POSITION;
    xlv_TEXCOORD0 = VERTEX_UV.xy;
    xlv_TEXCOORD1 = VERTEX_UV1.xy;
    // The immediate-mode quads draw in 0..1 over the target: their position
    // is the screen coordinate.
    xlv_SCREEN = VERTEX_POSITION.xy;
}
#endif
#ifdef FRAGMENT
PASSED highp vec2 xlv_TEXCOORD0;
PASSED highp vec2 xlv_TEXCOORD1;
PASSED highp vec2 xlv_SCREEN;
mediump float Luminance(mediump vec3 colour)
{
    return dot(colour, vec3(0.22, 0.707, 0.071));
}
uniform lowp sampler2D _MainTex;
uniform lowp sampler2D _NoiseTex;
uniform highp vec4 _NoiseTex_TexelSize;
uniform mediump vec4 _ChannelWeights;
uniform highp vec4 _NoiseTiling;
uniform highp float _FrameNumber;
uniform mediump vec4 _MidGrey;
uniform mediump vec4 _NoiseAmount;
// The amounts for the whole image, the shadows below the mid level and
// the highlights above it.
mediump vec3 Grained(mediump vec3 colour, mediump vec3 noise)
{
    mediump float luminance = Luminance(colour);
    mediump float dark = clamp(1.0 + luminance * _MidGrey.z, 0.0, 1.0);
    mediump float bright = clamp((luminance - _MidGrey.x) * _MidGrey.y, 0.0, 1.0);
    mediump float amount = _NoiseAmount.x + _NoiseAmount.y * dark + _NoiseAmount.z * bright;
    return colour + (noise - 0.5) * 2.0 * _ChannelWeights.rgb * amount;
}

mediump vec3 TileNoise()
{
    highp vec2 texel = _NoiseTex_TexelSize.xy;
#if defined(MOVING)
    // The compute-capable variant: the windows move with the frame number,
    // every channel at the default tiling.
    highp vec2 shift = vec2(fract(_FrameNumber * 0.618034), fract(_FrameNumber * 0.381966));
    mediump vec3 noise = texture2D(_NoiseTex, xlv_TEXCOORD0 + shift + xlv_TEXCOORD1 * texel * 64.0).rgb;
#if defined(SINGLE)
    noise = vec3(noise.r);
#endif
    return noise;
#else
    return vec3(texture2D(_NoiseTex, xlv_TEXCOORD0 + xlv_TEXCOORD1 * texel * _NoiseTiling.x).r,
                texture2D(_NoiseTex, xlv_TEXCOORD0 + xlv_TEXCOORD1.yx * texel * _NoiseTiling.y).g,
                texture2D(_NoiseTex, xlv_TEXCOORD0 + (1.0 - xlv_TEXCOORD1) * texel * _NoiseTiling.z).b);
#endif
}
void main()
{
#if defined(DIRECT)
    mediump vec4 frame = texture2D(_MainTex, xlv_SCREEN);
    FRAGMENT_COLOUR = vec4(Grained(frame.rgb, TileNoise()), frame.a);
#elif defined(SOFT_TILES)
    FRAGMENT_COLOUR = vec4(TileNoise(), 1.0);
#else
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    FRAGMENT_COLOUR = vec4(Grained(frame.rgb, texture2D(_NoiseTex, xlv_TEXCOORD0).rgb), frame.a);
#endif
}
#endif
