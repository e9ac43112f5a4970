// Cube-map filtering: two cube maps cross-faded at one mip.
// Drawn face by face with the face's corner directions as coordinates.
Shader "Hidden/CubeBlend" {
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, CubeBlend.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CubeBlend.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, CubeBlend.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CubeBlend.gles3.glsl) }
    }
  }
}
Fallback Off
}
