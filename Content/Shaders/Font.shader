// Text: the vertex colour (the text's colour, or a rich-text tag's) times a
// tint, with the glyph coverage of the font texture's alpha as its alpha,
// blended over what is drawn, on top of everything.
Shader "GUI/Text Shader" {
Properties {
  _MainTex ("Font Texture", 2D) = "white" {}
  _Color ("Text Color", Color) = (1, 1, 1, 1)
}
SubShader {
  Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
  Pass {
    Cull Off ZWrite Off ZTest Always
    Blend SrcAlpha OneMinusSrcAlpha
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Text.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Text.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Text.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Text.gles3.glsl) }
    }
  }
}
Fallback Off
}
