// The older bloom's streaks: 1 the stretch, 2 threshold and tint, 3 the
// post-pass copy.
Shader "Hidden/Game/LegacyStreak" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl) }
    }
  }
  // 1: streak stretch
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl, STREAK_STRETCH) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl, STREAK_STRETCH) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl, STREAK_STRETCH) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl, STREAK_STRETCH) }
    }
  }
  // 2: streak threshold and tint
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl, STREAK_PRE) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl, STREAK_PRE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl, STREAK_PRE) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl, STREAK_PRE) }
    }
  }
  // 3: streak post-pass
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomBlurStreak.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomBlurStreak.gles3.glsl) }
    }
  }
}
Fallback Off
}
