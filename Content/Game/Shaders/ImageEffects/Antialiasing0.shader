// Antialiasing filter of mode 0: the shortest edge-aware blend.
Shader "Hidden/Game/Antialiasing0" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: smooth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_1) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_1) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_1) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_1) }
    }
  }
}
Fallback Off
}
