// A texture tinted by a colour, without lighting; blending follows two
// float properties. Unlit surfaces (sky, sparks, screen quads, blits) cast
// no shadows, so the shader has no caster pass.
// A material that leaves _MainTex at its default white draws the tint
// alone: the forward loop asks for _MAINTEX_UNSET, whose programs skip the fetch.
Shader "Unlit/Texture" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _Color ("Tint", Color) = (1, 1, 1, 1)
  _SrcBlend ("Source blend", Float) = 1
  _DstBlend ("Destination blend", Float) = 0
}
SubShader {
  Tags { "Queue"="Geometry" "RenderType"="Opaque" }
  Pass {
    Blend [_SrcBlend] [_DstBlend]
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, UnlitTexture.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, UnlitTexture.gles.glsl, _MAINTEX_UNSET) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitTexture.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitTexture.gles3.glsl, _MAINTEX_UNSET) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, UnlitTexture.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, UnlitTexture.gles.glsl, _MAINTEX_UNSET) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitTexture.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitTexture.gles3.glsl, _MAINTEX_UNSET) }
    }
  }
}
Fallback Off
}
