// Halves the measured ranges: the darkest and brightest of four taps.
Shader "Hidden/Game/ContrastReduce" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: 2 x 2 reduction
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ContrastReduce.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ContrastReduce.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ContrastReduce.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ContrastReduce.gles3.glsl) }
    }
  }
}
Fallback Off
}
