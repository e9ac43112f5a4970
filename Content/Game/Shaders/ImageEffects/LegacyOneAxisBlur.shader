// The older bloom's one-direction blur along the offsets.
Shader "Hidden/Game/LegacyOneAxisBlur" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: one-direction blur
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl, BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl, BLUR) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl, BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl, BLUR) }
    }
  }
}
Fallback Off
}
