// Cube-map filtering: one mip of a cube map blurred from the mip above.
// Drawn face by face with the face's corner directions as coordinates.
Shader "Hidden/CubeBlur" {
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, CubeBlur.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CubeBlur.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, CubeBlur.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CubeBlur.gles3.glsl) }
    }
  }
}
Fallback Off
}
