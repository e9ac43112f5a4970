// Chromatic aberration: a plain copy for the half-size buffer, the simple
// channel drift, and the drift with axial fringes.
Shader "Hidden/Game/Aberration" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Aberration.gles.glsl, COPY) }
      SubProgram "gles3 " { $PROGRAM(gles3, Aberration.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Aberration.gles.glsl, COPY) }
      SubProgram "gles3 " { $PROGRAM(gles3, Aberration.gles3.glsl, COPY) }
    }
  }
  // 1: simple
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Aberration.gles.glsl, SIMPLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, Aberration.gles3.glsl, SIMPLE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Aberration.gles.glsl, SIMPLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, Aberration.gles3.glsl, SIMPLE) }
    }
  }
  // 2: advanced
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Aberration.gles.glsl, ADVANCED) }
      SubProgram "gles3 " { $PROGRAM(gles3, Aberration.gles3.glsl, ADVANCED) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Aberration.gles.glsl, ADVANCED) }
      SubProgram "gles3 " { $PROGRAM(gles3, Aberration.gles3.glsl, ADVANCED) }
    }
  }
}
Fallback Off
}
