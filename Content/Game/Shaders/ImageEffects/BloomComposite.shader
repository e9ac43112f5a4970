// The bloom's down-sampling, masking, adding and final composite passes;
// the pass's keyword picks its arithmetic.
Shader "Hidden/Game/BloomComposite" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _CompositeSource ("Colour buffer", 2D) = "white" {}
}
SubShader {
  // 0: screen blend over the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, SCREEN_BLEND) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, SCREEN_BLEND) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, SCREEN_BLEND) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, SCREEN_BLEND) }
    }
  }
  // 1: added to the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, ADD_BLEND) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, ADD_BLEND) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, ADD_BLEND) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, ADD_BLEND) }
    }
  }
  // 2: down-sample
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
  }
  // 3: masked
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, MASK) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, MASK) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, MASK) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, MASK) }
    }
  }
  // 4: screen blend over the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, SCREEN_BLEND) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, SCREEN_BLEND) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, SCREEN_BLEND) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, SCREEN_BLEND) }
    }
  }
  // 5: copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
  }
  // 6: down-sample into the quarter buffer
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
  }
  // 7: the mask in place
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend DstColor Zero
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, MASK_ONLY) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, MASK_ONLY) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, MASK_ONLY) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, MASK_ONLY) }
    }
  }
  // 8: copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
  }
  // 9: added, scaled by the intensity
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, SCALED) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, SCALED) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl, SCALED) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl, SCALED) }
    }
  }
  // 10: added
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomComposite.gles3.glsl) }
    }
  }
}
Fallback Off
}
