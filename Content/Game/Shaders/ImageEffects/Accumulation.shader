// The new frame blended over the kept history by the accumulation weight.
Shader "Hidden/Game/Accumulation" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: blend into the history
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend SrcAlpha OneMinusSrcAlpha
    ColorMask RGB
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Accumulation.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Accumulation.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Accumulation.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Accumulation.gles3.glsl) }
    }
  }
}
Fallback Off
}
