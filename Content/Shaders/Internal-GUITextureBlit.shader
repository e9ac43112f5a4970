// Texture copies for scripts: the texture tinted by the vertex colour and
// "_Color", cut off at the GUI clip rectangle like every GUI drawing.
Shader "Hidden/Internal-GUITextureBlit" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
  _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
  Blend SrcAlpha OneMinusSrcAlpha
  Cull Off ZWrite Off ZTest Always
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, GUITextureBlit.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, GUITextureBlit.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, GUITextureBlit.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, GUITextureBlit.gles3.glsl) }
    }
  }
}
Fallback Off
}
