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
uniform highp vec4 _MainTex_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform lowp sampler2D _RandomTex;
uniform lowp sampler2D _OcclusionTex;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ProjectionInfo;
uniform highp float _Radius;
uniform highp float _RadiusSquared;
uniform mediump float _Intensity;
uniform highp float _BlurDistance;
uniform highp vec4 _BlurAxis;
highp vec3 ViewPosition(highp vec2 uv)
{
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp float z = _ProjectionParams.z / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec2 pixel = uv / _MainTex_TexelSize.xy;
    return vec3((pixel * _ProjectionInfo.xy + _ProjectionInfo.zw) * z, z);
}
void main()
{
#if defined(OBSCURE)
    // A crease is where the depths on both sides of a pixel come nearer the
    // camera than the pixel itself; on a plane they cancel out.
    highp vec3 centre = ViewPosition(xlv_TEXCOORD0);
    highp float angle = texture2D(_RandomTex, xlv_TEXCOORD0 / (_MainTex_TexelSize.xy * 4.0)).r * 6.2831853;
    highp float reach = _Radius / max(centre.z, 0.1) * 1.5;
    highp float sum = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        highp float a = angle + float(i) * 0.3926991;
        highp vec2 offset = vec2(cos(a), sin(a)) * reach * (float(i) + 1.0) / 8.0;
        highp float nearer = centre.z - ViewPosition(xlv_TEXCOORD0 + offset).z;
        highp float opposite = centre.z - ViewPosition(xlv_TEXCOORD0 - offset).z;
        highp float inside = step(abs(nearer), _Radius) * step(abs(opposite), _Radius);
        sum += clamp((nearer + opposite) / _Radius, 0.0, 1.0) * inside;
    }
    highp float obscurance = clamp(1.0 - sum * _Intensity / 4.0, 0.0, 1.0);
    FRAGMENT_COLOUR = vec4(obscurance, obscurance, obscurance, 1.0);
#elif defined(BLUR)
    highp vec2 step = _BlurAxis.xy * _MainTex_TexelSize.xy * _BlurDistance;
    mediump float sum = texture2D(_MainTex, xlv_TEXCOORD0).r * 0.4;
    sum += texture2D(_MainTex, xlv_TEXCOORD0 + step).r * 0.2;
    sum += texture2D(_MainTex, xlv_TEXCOORD0 - step).r * 0.2;
    sum += texture2D(_MainTex, xlv_TEXCOORD0 + step * 2.0).r * 0.1;
    sum += texture2D(_MainTex, xlv_TEXCOORD0 - step * 2.0).r * 0.1;
    FRAGMENT_COLOUR = vec4(sum, sum, sum, 1.0);
#elif defined(COMPOSITE)
    mediump vec4 frame = texture2D(_MainTex, xlv_TEXCOORD0);
    FRAGMENT_COLOUR = vec4(frame.rgb * texture2D(_OcclusionTex, xlv_TEXCOORD0).r, frame.a);
#else
    FRAGMENT_COLOUR = texture2D(_MainTex, xlv_TEXCOORD0);
#endif
}
#endif
