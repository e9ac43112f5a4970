#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec4 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0.xyz = normalize(mat3(glstate_matrix_invtrans_modelview0) * _glesNormal);
    xlv_TEXCOORD0.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_TEXCOORD0;
void main()
{
    highp vec3 n = xlv_TEXCOORD0.xyz;
    highp vec2 enc = (n.xy / (n.z + 1.0)) / 1.7777 * 0.5 + 0.5;
    highp vec2 depth = vec2(1.0, 255.0) * clamp(xlv_TEXCOORD0.w, 0.0, 1.0);
    depth = fract(depth);
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(enc, depth);
}
#endif
