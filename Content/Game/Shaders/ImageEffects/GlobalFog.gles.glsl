#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
#define VERTEX_POSITION _glesVertex
#define VERTEX_UV _glesMultiTexCoord0
#define PASSED varying
#endif
#ifdef FRAGMENT
precision highp float;
#define PASSED varying
#define FRAGMENT_COLOUR gl_FragColor
#endif
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _FrustumCorners;
PASSED highp vec2 xlv_TEXCOORD0;
PASSED highp vec3 xlv_RAY;
#define CORNER_ROW(row) vec3(_FrustumCorners[0][row], _FrustumCorners[1][row], _FrustumCorners[2][row])
void main()
{
    highp float row = VERTEX_POSITION.z;
    gl_Position = glstate_matrix_mvp * vec4(VERTEX_POSITION.xy, 0.1, 1.0);
    xlv_TEXCOORD0 = VERTEX_UV.xy;
    xlv_RAY = CORNER_ROW(0) * step(row, 0.5) + CORNER_ROW(1) * step(0.5, row) * step(row, 1.5) +
              CORNER_ROW(2) * step(1.5, row) * step(row, 2.5) + CORNER_ROW(3) * step(2.5, row);
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _HeightFog;
uniform highp vec4 _DistanceFog;
uniform highp vec4 _SceneFog;
uniform highp vec4 _SceneFogKind;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform mediump vec4 nuvra_FogColor;
PASSED highp vec2 xlv_TEXCOORD0;
PASSED highp vec3 xlv_RAY;
highp float FogFactor(highp float amount)
{
    highp float factor = 0.0;
    if (_SceneFogKind.x < 1.5)
        factor = amount * _SceneFog.z + _SceneFog.w;
    else if (_SceneFogKind.x < 2.5)
        factor = exp2(-_SceneFog.y * amount);
    else
    {
        highp float scaled = _SceneFog.x * amount;
        factor = exp2(-scaled * scaled);
    }
    return clamp(factor, 0.0, 1.0);
}
void main()
{
    mediump vec4 scene = texture2D(_MainTex, xlv_TEXCOORD0);
    highp float depth = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec3 offset = xlv_RAY * linear01;
    highp vec3 position = _CameraPosition.xyz + offset;
    highp float amount = 0.0;
#ifdef DISTANCE_FOG
    highp float reach = _SceneFogKind.y > 0.5 ? length(offset) : linear01 * _ProjectionParams.z;
    amount += max(reach + _DistanceFog.x, 0.0);
#endif
#ifdef HEIGHT_FOG
    // Fog of a half-space below the fog height, integrated along the view ray.
    highp float fogToPoint = position.y - _HeightFog.x;
    highp float fogToCamera = _HeightFog.y;
    highp float inside = _HeightFog.z;
    highp float c1 = inside * (fogToPoint + fogToCamera);
    highp float c2 = (1.0 - 2.0 * inside) * fogToPoint;
    highp float g = min(c2, 0.0);
    g = -length(offset) * _HeightFog.w * (c1 - g * g / abs(offset.y + 0.00001));
    amount += max(g, 0.0);
#endif
    FRAGMENT_COLOUR = mix(nuvra_FogColor, scene, FogFactor(amount));
}
#endif
