// The curves' third pass: colours near the first colour replaced by the
// second.
Shader "Hidden/Game/CurvesSelective" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: selective colour
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SelectiveColor.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, SelectiveColor.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SelectiveColor.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, SelectiveColor.gles3.glsl) }
    }
  }
}
Fallback Off
}
