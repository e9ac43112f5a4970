// Stretches the frame's luminance from the adapted range to 0..1.
Shader "Hidden/Game/ContrastApply" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _RangeTex ("RangeTex", 2D) = "white" {}
}
SubShader {
  // 0: stretch by the range
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ContrastApply.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ContrastApply.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ContrastApply.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ContrastApply.gles3.glsl) }
    }
  }
}
Fallback Off
}
