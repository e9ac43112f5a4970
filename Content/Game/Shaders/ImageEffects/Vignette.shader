// Darkens the screen edges and mixes in the blurred frame towards them.
Shader "Hidden/Game/Vignette" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _VignetteTex ("VignetteTex", 2D) = "white" {}
}
SubShader {
  // 0: vignette
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Vignette.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Vignette.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Vignette.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Vignette.gles3.glsl) }
    }
  }
}
Fallback Off
}
