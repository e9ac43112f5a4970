// The older bloom's flare mask without a mask texture: a radial fade by
// the amount.
Shader "Hidden/Game/LegacyFlareMask" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: radial mask
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FlareMaskFallback.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, FlareMaskFallback.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FlareMaskFallback.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, FlareMaskFallback.gles3.glsl) }
    }
  }
}
Fallback Off
}
