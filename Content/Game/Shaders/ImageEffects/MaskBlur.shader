// The unsharp mask's one-direction blur: five taps along the offsets.
Shader "Hidden/Game/MaskBlur" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: blur along _BlurOffsets
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, MaskBlur.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, MaskBlur.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, MaskBlur.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, MaskBlur.gles3.glsl) }
    }
  }
}
Fallback Off
}
