// The mean of the four taps the multi-tap blit places.
Shader "Hidden/Game/FourTap" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: four taps
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FourTap.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, FourTap.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FourTap.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, FourTap.gles3.glsl) }
    }
  }
}
Fallback Off
}
