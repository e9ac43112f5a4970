// Lens flares: the flare texture times the vertex colour, added over the
// image, never hidden by depth.
Shader "Hidden/Internal-Flare" {
Properties {
  _FlareTexture ("Flare", 2D) = "black" {}
}
SubShader {
  Pass {
    Cull Off ZWrite Off ZTest Always
    Blend One One
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Flare.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Flare.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Flare.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Flare.gles3.glsl) }
    }
  }
}
Fallback Off
}
