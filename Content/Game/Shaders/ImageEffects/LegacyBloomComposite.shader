// The older bloom's down-sampling, masking and final composite (the
// bloom's composite program): 0 screen blend, 1 added, 2 down-sample, 3 the
// mask texture applied.
Shader "Hidden/Game/LegacyBloomComposite" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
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
}
Fallback Off
}
