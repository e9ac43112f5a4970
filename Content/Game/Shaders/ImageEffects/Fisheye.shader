// The frame bent outward by the horizontal and vertical strengths.
Shader "Hidden/Game/Fisheye" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: bend
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Fisheye.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Fisheye.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Fisheye.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Fisheye.gles3.glsl) }
    }
  }
}
Fallback Off
}
