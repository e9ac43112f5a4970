#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vs_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 vs_TEXCOORD0;
void main()
{
    highp float z = texture2D(_CameraDepthTexture, vs_TEXCOORD0).r;
    // Nothing was drawn here: the clear stands for the far background.
    if (z >= 1.0)
        discard;
    highp float depth01 = 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
    highp vec3 world = texture2D(_CameraNormalsTexture, vs_TEXCOORD0).xyz * 2.0 - 1.0;
    // _WorldToCamera looks down +Z; the encoding expects the view down -Z.
    highp vec3 n = normalize((_WorldToCamera * vec4(world, 0.0)).xyz) * vec3(1.0, 1.0, -1.0);
    highp vec2 enc = (n.xy / (n.z + 1.0)) / 1.7777 * 0.5 + 0.5;
    highp vec2 depth = vec2(1.0, 255.0) * clamp(depth01, 0.0, 1.0);
    depth = fract(depth);
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(enc, depth);
}
#endif
