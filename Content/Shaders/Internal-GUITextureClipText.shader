// GUI text: the vertex colour with the font texture's alpha as coverage,
// cut off where the GUI clip texture, looked up through the GUI clip
// matrix, is transparent.
Shader "Hidden/Internal-GUITextureClipText" {
Properties {
  _MainTex ("Font Texture", 2D) = "white" {}
}
SubShader {
  Blend SrcAlpha OneMinusSrcAlpha
  Cull Off ZWrite Off ZTest Always
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, GUITextureClipText.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, GUITextureClipText.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, GUITextureClipText.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, GUITextureClipText.gles3.glsl) }
    }
  }
}
Fallback Off
}
