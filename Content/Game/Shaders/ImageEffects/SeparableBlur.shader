// The fast blur: a box down-sample, then a vertical and a horizontal pass, in a
// standard and a wider pair.
Shader "Hidden/Game/SeparableBlur" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: down-sample
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, DOWNSAMPLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, DOWNSAMPLE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FastBlur.gles.glsl, DOWNSAMPLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FastBlur.gles3.glsl, DOWNSAMPLE) }
    }
  }
  // 1: vertical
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
  // 2: horizontal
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
  // 3: vertical, wider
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
  // 4: horizontal, wider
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
