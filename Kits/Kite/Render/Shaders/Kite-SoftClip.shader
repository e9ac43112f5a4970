// UI widgets of a clipping panel: as the unclipped shader, faded out towards
// the edges of the panel's clip rectangle over its softness and cut off
// outside it. _ClipRange maps panel space onto -1..1 across the rectangle
// (xy offset, zw scale); _ClipArgs holds the half size over the softness.
Shader "Hidden/Kite-SoftClip" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
  _ClipRange ("Clip range", Vector) = (0, 0, 1, 1)
  _ClipArgs ("Clip softness", Vector) = (1000, 1000, 0, 0)
}
SubShader {
  Tags { "Queue"="Transparent" "RenderType"="Transparent" }
  Blend SrcAlpha OneMinusSrcAlpha
  Cull Off ZWrite Off ZTest Always
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, KiteSoftClip.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, KiteSoftClip.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, KiteSoftClip.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, KiteSoftClip.gles3.glsl) }
    }
  }
}
Fallback Off
}
