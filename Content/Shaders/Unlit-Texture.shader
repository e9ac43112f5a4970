// A texture tinted by a colour, without lighting; blending follows two
// float properties.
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
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitTexture.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, UnlitTexture.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitTexture.gles3.glsl) }
    }
  }
  Pass {
    Name "SHADOWCASTER"
    Tags { "LightMode"="ShadowCaster" }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ShadowCaster.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ShadowCaster.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ShadowCaster.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ShadowCaster.gles3.glsl) }
    }
  }
}
Fallback Off
}
