// A full-screen tint: the frame times the colour, mixed towards its grey by
// the colour's alpha (the camera's dual-material switches use two of these).
Shader "Hidden/Game/ScreenTint" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _Color ("Tint", Color) = (1,1,1,0)
}
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ScreenTint.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ScreenTint.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ScreenTint.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ScreenTint.gles3.glsl) }
    }
  }
}
Fallback Off
}
