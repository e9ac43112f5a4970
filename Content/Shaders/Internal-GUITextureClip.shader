// GUI rectangles (backgrounds, images, cursor, selection): the texture
// tinted by the vertex colour, cut off where the GUI clip texture, looked up
// through the GUI clip matrix, is transparent.
Shader "Hidden/Internal-GUITextureClip" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
  Blend SrcAlpha OneMinusSrcAlpha
  Cull Off ZWrite Off ZTest Always
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, GUITextureClip.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, GUITextureClip.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, GUITextureClip.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, GUITextureClip.gles3.glsl) }
    }
  }
}
Fallback Off
}
