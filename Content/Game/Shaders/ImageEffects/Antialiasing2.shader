// Antialiasing filter of mode 2: a blend of two-texel reach.
Shader "Hidden/Game/Antialiasing2" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: smooth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_3) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_3) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_3) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_3) }
    }
  }
}
Fallback Off
}
