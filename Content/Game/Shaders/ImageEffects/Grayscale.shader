// The frame's luminance looked up in a ramp, moved along it by the offset.
Shader "Hidden/Game/Grayscale" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _RampTex ("RampTex", 2D) = "white" {}
}
SubShader {
  // 0: ramp lookup
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Grayscale.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Grayscale.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Grayscale.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Grayscale.gles3.glsl) }
    }
  }
}
Fallback Off
}
