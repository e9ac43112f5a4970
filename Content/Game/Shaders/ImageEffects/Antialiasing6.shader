// Antialiasing filter of mode 6: the luminance into alpha, then a blend
// over it of four texels (pass 1) or six (pass 2).
Shader "Hidden/Game/Antialiasing6" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: luminance into alpha
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, LUMA_PREPASS) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, LUMA_PREPASS) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, LUMA_PREPASS) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, LUMA_PREPASS) }
    }
  }
  // 1: smooth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_5 LUMA_IN_ALPHA) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_5 LUMA_IN_ALPHA) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_5 LUMA_IN_ALPHA) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_5 LUMA_IN_ALPHA) }
    }
  }
  // 2: wide smooth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_6 LUMA_IN_ALPHA) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_6 LUMA_IN_ALPHA) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeSmooth.gles.glsl, REACH_6 LUMA_IN_ALPHA) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeSmooth.gles3.glsl, REACH_6 LUMA_IN_ALPHA) }
    }
  }
}
Fallback Off
}
