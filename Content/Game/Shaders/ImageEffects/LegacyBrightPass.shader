// The older bloom's threshold pass with its mix of grey and colour.
Shader "Hidden/Game/LegacyBrightPass" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: threshold
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, LegacyBrightPass.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyBrightPass.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, LegacyBrightPass.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyBrightPass.gles3.glsl) }
    }
  }
}
Fallback Off
}
