// The contrast stretch's measure: each pixel's luminance as the darkest (red)
// and brightest (green) value of its one-pixel range.
Shader "Hidden/Game/ContrastMeasure" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: luminance as its own range
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ContrastMeasure.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ContrastMeasure.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ContrastMeasure.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ContrastMeasure.gles3.glsl) }
    }
  }
}
Fallback Off
}
