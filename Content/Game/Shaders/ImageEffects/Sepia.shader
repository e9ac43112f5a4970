// The frame's luminance tinted brown.
Shader "Hidden/Game/Sepia" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: sepia tone
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Sepia.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Sepia.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Sepia.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Sepia.gles3.glsl) }
    }
  }
}
Fallback Off
}
