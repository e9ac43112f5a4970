// The frame through the baked channel curves, then the saturation factor.
Shader "Hidden/Game/CurvesSimple" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _RgbTex ("RgbTex", 2D) = "white" {}
}
SubShader {
  // 0: curves and saturation
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ColorCurves.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ColorCurves.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ColorCurves.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ColorCurves.gles3.glsl) }
    }
  }
}
Fallback Off
}
