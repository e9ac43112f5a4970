// Cube-map filtering: one mip of a cube map copied or resampled from another.
// Drawn face by face with the face's corner directions as coordinates.
Shader "Hidden/CubeCopy" {
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, CubeCopy.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CubeCopy.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, CubeCopy.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CubeCopy.gles3.glsl) }
    }
  }
}
Fallback Off
}
