// A camera's depth and normals texture: each opaque object's view-space
// normal (stereographic, in red and green) and its linear depth over the
// far plane (two bytes, in blue and alpha). Drawn as a replacement for
// materials whose "RenderType" is "Opaque"; other materials are left out.
Shader "Hidden/Camera-DepthNormalTexture" {
SubShader {
  Tags { "RenderType"="Opaque" }
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, DepthNormals.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, DepthNormals.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, DepthNormals.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, DepthNormals.gles3.glsl) }
    }
  }
}
Fallback Off
}
