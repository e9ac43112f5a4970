// A seven-tap blur in one direction, the offsets in texture units.
Shader "Hidden/Game/EdgeBlur" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: blur along the offsets
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeBlur.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeBlur.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeBlur.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeBlur.gles3.glsl) }
    }
  }
}
Fallback Off
}
