// The older depth of field's blurs: 0 and 4 the background along the
// offsets, 1 and 2 the foreground (its circle kept at least its own), 3 the
// low and medium copies merged.
Shader "Hidden/Game/LegacyDepthOfFieldBlur" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: background blur along the offsets
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, BLUR) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, BLUR) }
    }
  }
  // 1: foreground blur along the offsets
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, BLUR MASK) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, BLUR MASK) }
    }
  }
  // 2: foreground blur of the medium copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, BLUR MASK) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, BLUR MASK) }
    }
  }
  // 3: the low copy over the medium one
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, COMPOSITE) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, COMPOSITE) }
    }
  }
  // 4: background blur of the medium copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, BLUR) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyDepthOfFieldBlur.gles3.glsl, BLUR) }
    }
  }
}
Fallback Off
}
