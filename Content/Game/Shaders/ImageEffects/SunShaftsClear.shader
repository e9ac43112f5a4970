// Clears the mask's border so the radial blur never smears the edge inwards.
Shader "Hidden/Game/SunShaftsClear" {
Properties {
}
SubShader {
  // 0: clear
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SunShaftsClear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShaftsClear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SunShaftsClear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShaftsClear.gles3.glsl) }
    }
  }
}
Fallback Off
}
