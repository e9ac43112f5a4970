// The arena's unlit surfaces: a texture tinted by a colour, blending by two
// float properties, and a caster pass so that the camera's depth texture
// sees the arena (the fog reads its distances from it).
// A material that leaves _MainTex at its default white draws the tint
// alone: the forward loop asks for _MAINTEX_UNSET, whose programs skip the fetch.
Shader "Game/Arena Unlit" {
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
      SubProgram "gles " { $PROGRAM(gles, ArenaUnlit.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, ArenaUnlit.gles.glsl, _MAINTEX_UNSET) }
      SubProgram "gles3 " { $PROGRAM(gles3, ArenaUnlit.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ArenaUnlit.gles3.glsl, _MAINTEX_UNSET) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ArenaUnlit.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, ArenaUnlit.gles.glsl, _MAINTEX_UNSET) }
      SubProgram "gles3 " { $PROGRAM(gles3, ArenaUnlit.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ArenaUnlit.gles3.glsl, _MAINTEX_UNSET) }
    }
  }
  UsePass "Lit/Texture/SHADOWCASTER"
}
Fallback Off
}
