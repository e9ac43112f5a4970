// Moves the stored range towards the measured one by the adaptation factor
// (x); the stretch never reaches past the low (y) and high (z) bounds.
Shader "Hidden/Game/ContrastAdapt" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _MeasuredTex ("MeasuredTex", 2D) = "white" {}
}
SubShader {
  // 0: adapt the stored range
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ContrastAdapt.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ContrastAdapt.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ContrastAdapt.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ContrastAdapt.gles3.glsl) }
    }
  }
}
Fallback Off
}
