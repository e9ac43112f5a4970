// The tonemapping operators and the adaptive luminance chain. The chain keeps
// the log of the luminance in red and the brightest luminance in green; the
// stored luminance follows the measured one by blending over itself.
Shader "Hidden/Game/Tonemapping" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _SmallTex ("SmallTex", 2D) = "white" {}
  _Curve ("Curve", 2D) = "white" {}
}
SubShader {
  // 0: adaptive Reinhard
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, ADAPTIVE_REINHARD) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, ADAPTIVE_REINHARD) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, ADAPTIVE_REINHARD) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, ADAPTIVE_REINHARD) }
    }
  }
  // 1: first reduction into the luminance chain
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, FIRST_REDUCTION) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, FIRST_REDUCTION) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, FIRST_REDUCTION) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, FIRST_REDUCTION) }
    }
  }
  // 2: adapt the stored luminance
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend SrcAlpha OneMinusSrcAlpha
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, ADAPT) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, ADAPT) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, ADAPT) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, ADAPT) }
    }
  }
  // 3: adapt a freshly made stored luminance
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, ADAPT_FRESH) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, ADAPT_FRESH) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, ADAPT_FRESH) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, ADAPT_FRESH) }
    }
  }
  // 4: response-curve lookup
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, CURVE_LOOKUP) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, CURVE_LOOKUP) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, CURVE_LOOKUP) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, CURVE_LOOKUP) }
    }
  }
  // 5: photographic
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, PHOTOGRAPHIC) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, PHOTOGRAPHIC) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, PHOTOGRAPHIC) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, PHOTOGRAPHIC) }
    }
  }
  // 6: simple Reinhard
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, SIMPLE_REINHARD) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, SIMPLE_REINHARD) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, SIMPLE_REINHARD) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, SIMPLE_REINHARD) }
    }
  }
  // 7: filmic
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, FILMIC) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, FILMIC) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, FILMIC) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, FILMIC) }
    }
  }
  // 8: filmic with a shoulder
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, HABLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, HABLE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, HABLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, HABLE) }
    }
  }
  // 9: filtered reduction
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, FILTERED_REDUCTION) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, FILTERED_REDUCTION) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, FILTERED_REDUCTION) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, FILTERED_REDUCTION) }
    }
  }
  // 10: adaptive filmic
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, ADAPTIVE_FILMIC) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, ADAPTIVE_FILMIC) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Tonemapping.gles.glsl, ADAPTIVE_FILMIC) }
      SubProgram "gles3 " { $PROGRAM(gles3, Tonemapping.gles3.glsl, ADAPTIVE_FILMIC) }
    }
  }
}
Fallback Off
}
