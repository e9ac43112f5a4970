// A deferred camera's depth and normals texture, made from what its
// geometry pass left: the depth copy and the world normals of the normals
// target, written as the camera's depth-normals replacement writes them
// (view-space normal stereographic in red and green, linear depth over the
// far plane in blue and alpha). The background keeps the target's clear.
Shader "Hidden/Internal-CombineDepthNormals" {
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, CombineDepthNormals.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CombineDepthNormals.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, CombineDepthNormals.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CombineDepthNormals.gles3.glsl) }
    }
  }
}
Fallback Off
}
