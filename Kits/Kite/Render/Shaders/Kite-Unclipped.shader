// UI widgets: the texture tinted by the vertex colour, blended over what is
// behind, in the order of their render queues.
Shader "Hidden/Kite-Unclipped" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
  Tags { "Queue"="Transparent" "RenderType"="Transparent" }
  Blend SrcAlpha OneMinusSrcAlpha
  Cull Off ZWrite Off ZTest Always
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, KiteUnclipped.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, KiteUnclipped.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, KiteUnclipped.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, KiteUnclipped.gles3.glsl) }
    }
  }
}
Fallback Off
}
