// The older bloom's accumulation: the buffer times the intensity added to
// the target.
Shader "Hidden/Game/LegacyBloomAdd" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: added, scaled by the intensity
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
}
Fallback Off
}
