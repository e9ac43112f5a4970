// The bloom's bright pass: what exceeds the threshold, per channel.
Shader "Hidden/Game/BloomBrightPass" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: scalar threshold
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBrightPass.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBrightPass.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBrightPass.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBrightPass.gles3.glsl) }
    }
  }
  // 1: colour threshold
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBrightPass.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBrightPass.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBrightPass.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBrightPass.gles3.glsl) }
    }
  }
}
Fallback Off
}
