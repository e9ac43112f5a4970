// Lens depth of field. Pass 0 (13 with the spread foreground) writes the
// circle of confusion into the alpha; 6, 11 or 17 and 12 or 18 are the blur
// in one material; 2, 3, 4 spread the foreground; 5, 9, 15, 19, 20 and 21
// serve the bokeh-point paths; 16 shows the focus.
Shader "Hidden/Game/LensDepthOfField" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: the circle of confusion into the frame's alpha
  Pass {
    ZTest Always Cull Off ZWrite Off
    ColorMask A
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DEPTH) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DEPTH) }
    }
  }
  // 1: a copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 2: the foreground mask blurred along the offsets
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, MASK BLUR) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, MASK BLUR) }
    }
  }
  // 3: the blurred foreground mask into the alpha
  Pass {
    ZTest Always Cull Off ZWrite Off
    ColorMask A
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, MASK COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, MASK COPY) }
    }
  }
  // 4: the circle of near pixels only, at half size
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DEPTH_MASK) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DEPTH_MASK) }
    }
  }
  // 5: one-direction blur along the offsets, weighted by each tap's circle
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, BLUR) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, BLUR) }
    }
  }
  // 6: half-size down-sample of colour and circle
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DOWNSAMPLE) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DOWNSAMPLE) }
    }
  }
  // 7: a copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 8: a copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 9: the frame over the blurred half copy, widened by the foreground
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COMPOSITE ADD) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COMPOSITE ADD) }
    }
  }
  // 10: a copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 11: disc blur of one ring
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, BLUR LOW) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, BLUR LOW) }
    }
  }
  // 12: the frame over the blurred half copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COMPOSITE LOW) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COMPOSITE LOW) }
    }
  }
  // 13: the circle widened by the spread foreground, into the alpha
  Pass {
    ZTest Always Cull Off ZWrite Off
    ColorMask A
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DEPTH ADD) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DEPTH ADD) }
    }
  }
  // 14: a copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 15: colour times circle for the bokeh points
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, PREPASS) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, PREPASS) }
    }
  }
  // 16: the circle shown over the darkened frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DEBUG_VIEW) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, DEBUG_VIEW) }
    }
  }
  // 17: disc blur of two rings
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, BLUR HIGH) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, BLUR HIGH) }
    }
  }
  // 18: the frame over four taps of the blurred half copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COMPOSITE HIGH) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COMPOSITE HIGH) }
    }
  }
  // 19: three taps along the offsets
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, PREPASS BLUR) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, PREPASS BLUR) }
    }
  }
  // 20: a copy of colour and circle
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 21: the frame over its blur along the offsets
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COMPOSITE BLUR) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LensDepthOfField.gles3.glsl, COMPOSITE BLUR) }
    }
  }
}
Fallback Off
}
