// A texture blended over the frame; the pass is the blend: add-subtract, screen,
// multiply, overlay, alpha blend.
Shader "Hidden/Game/Overlay" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _Overlay ("Overlay", 2D) = "white" {}
}
SubShader {
  // 0: add and subtract
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, ADD_SUB) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, ADD_SUB) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, ADD_SUB) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, ADD_SUB) }
    }
  }
  // 1: screen
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, SCREEN) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, SCREEN) }
    }
  }
  // 2: multiply
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, MULTIPLY) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, MULTIPLY) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, MULTIPLY) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, MULTIPLY) }
    }
  }
  // 3: overlay
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, OVERLAY) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, OVERLAY) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, OVERLAY) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, OVERLAY) }
    }
  }
  // 4: alpha blend
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, ALPHA) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, ALPHA) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Overlay.gles.glsl, ALPHA) }
      SubProgram "gles3 " { $PROGRAM(gles3, Overlay.gles3.glsl, ALPHA) }
    }
  }
}
Fallback Off
}
