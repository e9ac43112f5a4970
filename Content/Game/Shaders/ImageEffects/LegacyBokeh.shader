// Bokeh sprites: one quad per cell of the grid meshes, sized in the vertex
// program by the cell's bokeh texel, added over what is there.
Shader "Hidden/Game/LegacyBokeh" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: the sprites, added
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyBokeh.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LegacyBokeh.gles3.glsl) }
    }
  }
}
Fallback Off
}
