// Each channel of the frame through its channel of the ramp texture.
Shader "Hidden/Game/RampCorrection" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _RampTex ("RampTex", 2D) = "white" {}
}
SubShader {
  // 0: ramp
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, RampCorrection.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, RampCorrection.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, RampCorrection.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, RampCorrection.gles3.glsl) }
    }
  }
}
Fallback Off
}
