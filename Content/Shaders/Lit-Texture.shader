// A texture tinted by a colour and lit: the base pass adds the ambient
// (spherical harmonics), the main directional light and up to four vertex
// lights; the additive pass adds one per-pixel light per draw. Linear fog
// fades both. One program per pass serves every light type: the light's
// position w (0 directional) and its light matrix (a spot's has a
// projective row) tell them apart.
Shader "Lit/Texture" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
  Tags { "Queue"="Geometry" "RenderType"="Opaque" }
  Pass {
    Name "FORWARD"
    Tags { "LightMode"="ForwardBase" }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl) }
    }
  }
  Pass {
    Name "FORWARD_ADD"
    Tags { "LightMode"="ForwardAdd" }
    ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl) }
    }
  }
}
Fallback Off
}
