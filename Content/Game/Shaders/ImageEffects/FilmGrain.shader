// Film grain: each tile shows a window of the tiling noise texture, each
// channel at its tiling; the noise is blended in straight or drawn into a
// softer, smaller buffer first and laid over the frame from there.
Shader "Hidden/Game/FilmGrain" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _NoiseTex ("NoiseTex", 2D) = "white" {}
}
SubShader {
  // 0: tiles straight into the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, DIRECT) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, DIRECT) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, DIRECT) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, DIRECT) }
    }
  }
  // 1: composite of the softened noise
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, SOFT_COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, SOFT_COMPOSITE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, SOFT_COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, SOFT_COMPOSITE) }
    }
  }
  // 2: tiles into the softened buffer
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, SOFT_TILES) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, SOFT_TILES) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, SOFT_TILES) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, SOFT_TILES) }
    }
  }
}
Fallback Off
}
