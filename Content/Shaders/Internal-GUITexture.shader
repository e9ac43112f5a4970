// Screen textures: the texture times twice the vertex colour, so the
// default grey of 0.5 shows the texture unchanged; over everything.
Shader "Hidden/Internal-GUITexture" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
  Pass {
    Cull Off ZWrite Off ZTest Always
    Blend SrcAlpha OneMinusSrcAlpha
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, GUITexture.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, GUITexture.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, GUITexture.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, GUITexture.gles3.glsl) }
    }
  }
}
Fallback Off
}
