// The older bloom's flares: four tinted ghosts of the buffer, added.
Shader "Hidden/Game/LegacyBloomFlare" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: the four tinted ghosts, added
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BloomFlare.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomFlare.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BloomFlare.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BloomFlare.gles3.glsl) }
    }
  }
}
Fallback Off
}
