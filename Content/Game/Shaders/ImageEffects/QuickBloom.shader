// The fast bloom: the frame with the blurred bright parts added, the bright
// cut at the down-sample, and the fast blur's passes.
Shader "Hidden/Game/QuickBloom" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _Bloom ("Bloom", 2D) = "white" {}
}
SubShader {
  // 0: composite
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, COMPOSITE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, COMPOSITE) }
    }
  }
  // 1: threshold and down-sample
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, THRESHOLD) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, THRESHOLD) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, THRESHOLD) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, THRESHOLD) }
    }
  }
  // 2: vertical
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, VERTICAL) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, VERTICAL) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, VERTICAL) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, VERTICAL) }
    }
  }
  // 3: horizontal
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, HORIZONTAL) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, HORIZONTAL) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, HORIZONTAL) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, HORIZONTAL) }
    }
  }
  // 4: vertical, wider
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, VERTICAL WIDE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, VERTICAL WIDE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, VERTICAL WIDE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, VERTICAL WIDE) }
    }
  }
  // 5: horizontal, wider
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, HORIZONTAL WIDE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, HORIZONTAL WIDE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, HORIZONTAL WIDE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, HORIZONTAL WIDE) }
    }
  }
}
Fallback Off
}
