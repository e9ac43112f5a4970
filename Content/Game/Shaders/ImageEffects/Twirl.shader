// The frame turned around the centre, fully there and not at all past the radius.
Shader "Hidden/Game/Twirl" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: twirl
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Distortion.gles.glsl, TWIRL) }
      SubProgram "gles3 " { $PROGRAM(gles3, Distortion.gles3.glsl, TWIRL) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Distortion.gles.glsl, TWIRL) }
      SubProgram "gles3 " { $PROGRAM(gles3, Distortion.gles3.glsl, TWIRL) }
    }
  }
}
Fallback Off
}
