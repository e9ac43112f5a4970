// Antialiasing filter of mode 4: its reach set by the component; pass 1
// widens it by the blur radius.
Shader "Hidden/Game/Antialiasing4" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: smooth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_2 TUNED_OFFSET) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_2 TUNED_OFFSET) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_2 TUNED_OFFSET) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_2 TUNED_OFFSET) }
    }
  }
  // 1: wide smooth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_2 TUNED_OFFSET WIDE_BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_2 TUNED_OFFSET WIDE_BLUR) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_2 TUNED_OFFSET WIDE_BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_2 TUNED_OFFSET WIDE_BLUR) }
    }
  }
}
Fallback Off
}
