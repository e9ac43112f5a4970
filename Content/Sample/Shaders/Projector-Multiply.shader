// A projector's texture multiplied into what lies under it (blob shadows):
// white leaves the surface as it is, darker texels darken it. Texels
// outside the projector's frustum, and behind it, count as white.
Shader "Projector/Multiply" {
Properties {
  _ShadowTex ("Cookie", 2D) = "white" {}
}
SubShader {
  Tags { "Queue"="Transparent" "IgnoreProjector"="True" }
  Pass {
    ZWrite Off
    Blend DstColor Zero
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ProjectorMultiply.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ProjectorMultiply.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ProjectorMultiply.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ProjectorMultiply.gles3.glsl) }
    }
  }
}
Fallback Off
}
