// Light shafts from the sun's screen position: the sky's bright mask (from depth
// or from a skybox rendering), radial blur steps towards the sun, and a
// screen-like or additive composite.
Shader "Hidden/Game/SunShafts" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _ColorBuffer ("ColorBuffer", 2D) = "white" {}
  _Skybox ("Skybox", 2D) = "white" {}
}
SubShader {
  // 0: screen-like composite
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, SCREEN) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, SCREEN) }
    }
  }
  // 1: radial blur step
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, RADIAL_BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, RADIAL_BLUR) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, RADIAL_BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, RADIAL_BLUR) }
    }
  }
  // 2: mask from depth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, DEPTH_MASK) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, DEPTH_MASK) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, DEPTH_MASK) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, DEPTH_MASK) }
    }
  }
  // 3: mask from the skybox
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, SKY_MASK) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, SKY_MASK) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, SKY_MASK) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, SKY_MASK) }
    }
  }
  // 4: additive composite
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, ADD) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, ADD) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SunShafts.gles.glsl, ADD) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunShafts.gles3.glsl, ADD) }
    }
  }
}
Fallback Off
}
