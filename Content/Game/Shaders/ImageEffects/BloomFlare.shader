// Lens flares: four ghosts of the bright buffer mirrored through the
// centre at different scales, each in its tint, added to the target.
Shader "Hidden/Game/BloomFlare" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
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
