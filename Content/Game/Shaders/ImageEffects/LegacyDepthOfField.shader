// The older depth of field. Pass 3 writes the far circle into the alpha and
// 5 the foreground with its near circle; 6 shrinks; 0 and 4 composite the
// background and the foreground (2 and 1 show the focus instead); 11 keeps
// the bokeh texels; 8 adds the drawn sprites.
Shader "Hidden/Game/LegacyDepthOfField" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: the frame over its medium and low defocus
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COMPOSITE) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COMPOSITE) }
    }
  }
  // 1: the near circle shown over the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COMPOSITE MASK DEBUG_VIEW) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COMPOSITE MASK DEBUG_VIEW) }
    }
  }
  // 2: the far circle shown over the darkened frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COMPOSITE DEBUG_VIEW) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COMPOSITE DEBUG_VIEW) }
    }
  }
  // 3: the far circle of confusion into the alpha
  Pass {
    ZTest Always Cull Off ZWrite Off
    ColorMask A
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, DEPTH) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, DEPTH) }
    }
  }
  // 4: the blurred foreground over the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COMPOSITE MASK) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COMPOSITE MASK) }
    }
  }
  // 5: the composited frame with its near circle
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, DEPTH COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, DEPTH COPY) }
    }
  }
  // 6: four taps into the smaller target
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, DOWNSAMPLE) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, DOWNSAMPLE) }
    }
  }
  // 7: a copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 8: the drawn sprites added
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 9: a copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 10: a copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COPY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, COPY) }
    }
  }
  // 11: bright texels far enough out of focus
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, THRESHOLD) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfField.gles3.glsl, THRESHOLD) }
    }
  }
}
Fallback Off
}
