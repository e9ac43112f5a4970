// Film grain for devices with compute support: the noise windows move with
// the frame number, in colour or one channel for all, straight or through
// the softened buffer. The film grain's program with its moving windows.
Shader "Hidden/Game/FilmGrainCompute" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _NoiseTex ("NoiseTex", 2D) = "white" {}
}
SubShader {
  // 0: tiles straight into the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING DIRECT) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING DIRECT) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING DIRECT) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING DIRECT) }
    }
  }
  // 1: one channel, straight into the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING DIRECT SINGLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING DIRECT SINGLE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING DIRECT SINGLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING DIRECT SINGLE) }
    }
  }
  // 2: tiles into the softened buffer
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING SOFT_TILES) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING SOFT_TILES) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING SOFT_TILES) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING SOFT_TILES) }
    }
  }
  // 3: one channel, into the softened buffer
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING SOFT_TILES SINGLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING SOFT_TILES SINGLE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING SOFT_TILES SINGLE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING SOFT_TILES SINGLE) }
    }
  }
  // 4: composite of the softened noise
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING SOFT_COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING SOFT_COMPOSITE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, FilmGrain.gles.glsl, MOVING SOFT_COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, FilmGrain.gles3.glsl, MOVING SOFT_COMPOSITE) }
    }
  }
}
Fallback Off
}
