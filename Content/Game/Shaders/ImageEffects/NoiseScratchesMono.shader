// Grain and scratches, the grain one value for all channels.
Shader "Hidden/Game/NoiseScratchesMono" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _GrainTex ("GrainTex", 2D) = "white" {}
  _ScratchTex ("ScratchTex", 2D) = "white" {}
}
SubShader {
  // 0: grain and scratches
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, NoiseScratches.gles.glsl, MONO) }
      SubProgram "gles3 " { $PROGRAM(gles3, NoiseScratches.gles3.glsl, MONO) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, NoiseScratches.gles.glsl, MONO) }
      SubProgram "gles3 " { $PROGRAM(gles3, NoiseScratches.gles3.glsl, MONO) }
    }
  }
}
Fallback Off
}
