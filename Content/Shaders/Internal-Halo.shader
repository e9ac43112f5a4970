// Halos: a round glow falling off from the centre of each square, in the
// vertex colour, added to what is drawn; tested against depth, never written.
Shader "Hidden/Internal-Halo" {
Properties {
}
SubShader {
  Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
  Pass {
    Cull Off ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Halo.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Halo.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Halo.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Halo.gles3.glsl) }
    }
  }
}
Fallback Off
}
