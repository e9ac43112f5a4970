// Sprites: the sprite texture times the vertex colour (the renderer's
// tint), blended over what is drawn, both faces, without depth writes.
Shader "Sprites/Default" {
Properties {
  _MainTex ("Sprite Texture", 2D) = "white" {}
  _AlphaTex ("External Alpha", 2D) = "white" {}
}
SubShader {
  Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
  Pass {
    Cull Off ZWrite Off
    Blend SrcAlpha OneMinusSrcAlpha
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SpritesDefault.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, SpritesDefault.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SpritesDefault.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, SpritesDefault.gles3.glsl) }
    }
  }
}
Fallback Off
}
