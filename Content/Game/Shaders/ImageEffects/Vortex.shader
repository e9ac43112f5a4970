// The frame whirled around the centre, the angle falling off with the distance.
Shader "Hidden/Game/Vortex" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: vortex
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Distortion.gles.glsl, VORTEX) }
      SubProgram "gles3 " { $PROGRAM(gles3, Distortion.gles3.glsl, VORTEX) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Distortion.gles.glsl, VORTEX) }
      SubProgram "gles3 " { $PROGRAM(gles3, Distortion.gles3.glsl, VORTEX) }
    }
  }
}
Fallback Off
}
