#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_TEXCOORD0 = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
layout(location = 0) out mediump vec4 out_Color;
in highp vec2 xlv_TEXCOORD0;
uniform highp sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _VelTex;
uniform highp sampler2D _NeighbourMaxTex;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _InvViewProj;
uniform highp mat4 _PrevViewProj;
uniform highp mat4 _ToPrevViewProjCombined;
uniform highp float _MaxVelocity;
uniform highp float _MaxRadiusOrKInPaper;
uniform highp float _VelocityParamA;
uniform highp float _VelocityParamB;
uniform highp float _VelocityParamC;
uniform highp float _VelocityParamD;
uniform highp float _DisplayVelocityScale;
uniform highp vec4 _BlurDirectionPacked;

const int kSamples = 12;
const int kLargestTile = 10;

highp float LinearDepth(highp vec2 uv)
{
    highp float depth = texture(_CameraDepthTexture, uv).r;
    return 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
}

// 1 where `a` lies in front of `b`, fading over the soft depth range.
highp float InFront(highp float a, highp float b)
{
    return clamp(1.0 - (a - b) / max(_VelocityParamD, 0.0001), 0.0, 1.0);
}

highp float Cone(highp float distance, highp float speed)
{
    return clamp(1.0 - distance / max(speed, 0.0001), 0.0, 1.0);
}

highp float Cylinder(highp float distance, highp float speed)
{
    return 1.0 - smoothstep(0.95 * speed, 1.05 * speed, distance);
}

highp vec2 Longer(highp vec2 a, highp vec2 b)
{
    return dot(a, a) >= dot(b, b) ? a : b;
}

void main()
{
    highp vec2 uv = xlv_TEXCOORD0;
#if defined(VELOCITY)
    // The pixel back in the previous frame's clip space; the motion is in pixels.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec4 clip = vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    highp vec4 previous = _ToPrevViewProjCombined * clip;
    highp vec2 previousUv = previous.xy / previous.w * 0.5 + 0.5;
    highp vec2 velocity = (uv - previousUv) * _MainTex_TexelSize.zw * 0.5;
    highp float speed = length(velocity);
    if (speed > _MaxVelocity)
        velocity *= _MaxVelocity / speed;
    if (speed < _VelocityParamA)
        velocity = vec2(0.0);
    out_Color = vec4(velocity, 0.0, 1.0);
#elif defined(DEBUG_VIEW)
    highp vec2 velocity = texture(_MainTex, uv).xy;
    out_Color = vec4(abs(velocity) * _DisplayVelocityScale / max(_MaxVelocity, 1.0), 0.0, 1.0);
#elif defined(TILE_MAX)
    // The velocity buffer's texels of this tile: the longest vector wins.
    highp vec2 origin = floor(gl_FragCoord.xy) * _MaxVelocity;
    highp vec2 longest = vec2(0.0);
    for (int y = 0; y < kLargestTile; ++y)
    {
        if (float(y) >= _MaxVelocity)
            break;
        for (int x = 0; x < kLargestTile; ++x)
        {
            if (float(x) >= _MaxVelocity)
                break;
            highp vec2 at = (origin + vec2(float(x), float(y)) + 0.5) * _MainTex_TexelSize.xy;
            longest = Longer(longest, texture(_MainTex, at).xy);
        }
    }
    out_Color = vec4(longest, 0.0, 1.0);
#elif defined(NEIGHBOUR_MAX)
    highp vec2 longest = vec2(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            longest = Longer(longest, texture(_MainTex, uv + vec2(float(x), float(y)) * _MainTex_TexelSize.xy).xy);
    out_Color = vec4(longest, 0.0, 1.0);
#elif defined(RECONSTRUCT) || defined(RECONSTRUCT_PLAIN)
    mediump vec4 centre = texture(_MainTex, uv);
    highp vec2 neighbourhood = texture(_NeighbourMaxTex, uv).xy;
    highp float reach = length(neighbourhood);
    if (reach < 0.5)
    {
        out_Color = centre;
        return;
    }
    highp float ownSpeed = max(length(texture(_VelTex, uv).xy), 0.5);
#if defined(RECONSTRUCT)
    highp float ownDepth = LinearDepth(uv);
#endif
    highp float total = 1.0 / ownSpeed;
    mediump vec4 sum = centre * total;
    for (int i = 0; i < kSamples; ++i)
    {
        highp float t = mix(-1.0, 1.0, (float(i) + 0.5) / float(kSamples));
        highp vec2 at = uv + neighbourhood * t * _MainTex_TexelSize.xy;
        highp float distance = abs(t) * reach;
        highp float speed = max(length(texture(_VelTex, at).xy), _VelocityParamC);
#if defined(RECONSTRUCT)
        highp float depth = LinearDepth(at);
        highp float weight = InFront(depth, ownDepth) * Cone(distance, speed) +
                             InFront(ownDepth, depth) * Cone(distance, ownSpeed) +
                             Cylinder(distance, speed) * Cylinder(distance, ownSpeed) * 2.0;
#else
        highp float weight = Cone(distance, speed) + Cone(distance, ownSpeed) * _VelocityParamB;
#endif
        sum += texture(_MainTex, at) * weight;
        total += weight;
    }
    out_Color = sum / total;
#elif defined(PER_PIXEL)
    highp vec2 velocity = texture(_VelTex, uv).xy;
    mediump vec4 sum = vec4(0.0);
    for (int i = 0; i < kSamples; ++i)
    {
        highp float t = mix(-1.0, 1.0, (float(i) + 0.5) / float(kSamples));
        sum += texture(_MainTex, uv + velocity * t * _MainTex_TexelSize.xy);
    }
    out_Color = sum / float(kSamples);
#elif defined(CAMERA_VECTOR)
    // x: roll and pitch, y: yaw, z: turn while looking up or down, w: forward move (a zoom about the centre).
    highp vec2 across = vec2(_BlurDirectionPacked.y + _BlurDirectionPacked.z, _BlurDirectionPacked.x) * 0.5;
    highp vec2 zoom = (uv - 0.5) * _BlurDirectionPacked.w * _MainTex_TexelSize.x;
    mediump vec4 sum = vec4(0.0);
    for (int i = 0; i < kSamples; ++i)
    {
        highp float t = mix(-1.0, 1.0, (float(i) + 0.5) / float(kSamples));
        sum += texture(_MainTex, uv + (across * _MainTex_TexelSize.xy + zoom) * t);
    }
    out_Color = sum / float(kSamples);
#endif
}
#endif
