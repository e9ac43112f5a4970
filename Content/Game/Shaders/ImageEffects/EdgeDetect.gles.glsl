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
uniform highp sampler2D _CameraDepthNormalsTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Sensitivity;
uniform mediump float _BgFade;
uniform highp float _SampleDistance;
uniform mediump vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
highp float DecodeDepth(highp vec4 encoded)
{
    return dot(encoded.zw, vec2(1.0, 1.0 / 255.0));
}
highp float LinearDepth(highp vec2 uv)
{
    return 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
}
// 1 when two depth-and-normals samples lie on the same surface, else 0.
highp float Same(highp vec4 a, highp vec4 b)
{
    highp vec2 normalStep = abs(a.xy - b.xy) * _Sensitivity.y;
    highp float normalSame = (normalStep.x + normalStep.y) < 0.1 ? 1.0 : 0.0;
    highp float depthA = DecodeDepth(a), depthB = DecodeDepth(b);
    highp float depthSame = abs(depthA - depthB) * _Sensitivity.x < 0.09 * depthA ? 1.0 : 0.0;
    return normalSame * depthSame;
}
void main()
{
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    highp vec2 uv = xlv_TEXCOORD0;
    highp vec2 texel = _MainTex_TexelSize.xy * _SampleDistance;
    highp float edge = 0.0;
#if defined(TRIANGLE_NORMALS)
    highp vec4 centre = texture2D(_CameraDepthNormalsTexture, uv);
    highp vec4 a = texture2D(_CameraDepthNormalsTexture, uv + texel);
    highp vec4 b = texture2D(_CameraDepthNormalsTexture, uv + vec2(texel.x, -texel.y));
    edge = 1.0 - Same(centre, a) * Same(centre, b);
#elif defined(CROSS_NORMALS)
    highp vec4 a = texture2D(_CameraDepthNormalsTexture, uv + texel);
    highp vec4 b = texture2D(_CameraDepthNormalsTexture, uv - texel);
    highp vec4 c = texture2D(_CameraDepthNormalsTexture, uv + vec2(texel.x, -texel.y));
    highp vec4 d = texture2D(_CameraDepthNormalsTexture, uv + vec2(-texel.x, texel.y));
    edge = 1.0 - Same(a, b) * Same(c, d);
#elif defined(SOBEL_DEPTH) || defined(SOBEL_THIN)
    highp float centre = LinearDepth(uv);
    highp float tl = LinearDepth(uv + vec2(-texel.x, texel.y)), t = LinearDepth(uv + vec2(0.0, texel.y));
    highp float tr = LinearDepth(uv + texel), l = LinearDepth(uv - vec2(texel.x, 0.0));
    highp float r = LinearDepth(uv + vec2(texel.x, 0.0)), bl = LinearDepth(uv - texel);
    highp float b = LinearDepth(uv - vec2(0.0, texel.y)), br = LinearDepth(uv + vec2(texel.x, -texel.y));
#if defined(SOBEL_THIN)
    // Only the nearer side of a step draws, for one-pixel lines.
    highp float further = max(max(max(tl, t), max(tr, l)), max(max(r, bl), max(b, br)));
    if (further <= centre)
        tl = t = tr = l = r = bl = b = br = centre;
#endif
    highp float gx = (tr + 2.0 * r + br) - (tl + 2.0 * l + bl);
    highp float gy = (tl + 2.0 * t + tr) - (bl + 2.0 * b + br);
    highp float relative = sqrt(gx * gx + gy * gy) / max(centre, 0.0001) * _Sensitivity.x;
    edge = clamp(pow(max(relative - _Threshold * 0.1, 0.0) * 10.0, _Exponent), 0.0, 1.0);
#else
    highp float tl = Luminance(texture2D(_MainTex, uv + vec2(-texel.x, texel.y)).rgb);
    highp float t = Luminance(texture2D(_MainTex, uv + vec2(0.0, texel.y)).rgb);
    highp float tr = Luminance(texture2D(_MainTex, uv + texel).rgb);
    highp float l = Luminance(texture2D(_MainTex, uv - vec2(texel.x, 0.0)).rgb);
    highp float r = Luminance(texture2D(_MainTex, uv + vec2(texel.x, 0.0)).rgb);
    highp float bl = Luminance(texture2D(_MainTex, uv - texel).rgb);
    highp float b = Luminance(texture2D(_MainTex, uv - vec2(0.0, texel.y)).rgb);
    highp float br = Luminance(texture2D(_MainTex, uv + vec2(texel.x, -texel.y)).rgb);
    highp float gx = (tr + 2.0 * r + br) - (tl + 2.0 * l + bl);
    highp float gy = (tl + 2.0 * t + tr) - (bl + 2.0 * b + br);
    edge = sqrt(gx * gx + gy * gy) * _Sensitivity.y > _Threshold ? 1.0 : 0.0;
#endif
    mediump vec3 background = mix(frame.rgb, _BgColor.rgb, _BgFade);
    FRAGMENT_COLOUR = vec4(background * (1.0 - edge), frame.a);
}
#endif
