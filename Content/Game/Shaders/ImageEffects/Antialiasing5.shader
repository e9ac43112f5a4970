// Antialiasing filter of mode 5: a blend of four-texel reach.
Shader "Hidden/Game/Antialiasing5" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: smooth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_5) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_5) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_5) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_5) }
    }
  }
}
Fallback Off
}
