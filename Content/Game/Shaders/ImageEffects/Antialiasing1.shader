// Antialiasing filter of mode 1: its thresholds and reach set by the
// component.
Shader "Hidden/Game/Antialiasing1" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: smooth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_2 TUNED_THRESHOLD) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_2 TUNED_THRESHOLD) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_2 TUNED_THRESHOLD) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_2 TUNED_THRESHOLD) }
    }
  }
}
Fallback Off
}
