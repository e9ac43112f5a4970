// The baked channel curves blended with a second set by the depth curve over
// the scene depth, then the saturation factor.
Shader "Hidden/Game/CurvesDepth" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _RgbTex ("RgbTex", 2D) = "white" {}
  _ZCurve ("ZCurve", 2D) = "white" {}
  _RgbDepthTex ("RgbDepthTex", 2D) = "white" {}
}
SubShader {
  // 0: curves by depth and saturation
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ColorCurves.gles.glsl, DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, ColorCurves.gles3.glsl, DEPTH) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ColorCurves.gles.glsl, DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, ColorCurves.gles3.glsl, DEPTH) }
    }
  }
}
Fallback Off
}
