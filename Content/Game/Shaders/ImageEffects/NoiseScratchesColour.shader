// Grain and scratches, the grain coloured per channel.
Shader "Hidden/Game/NoiseScratchesColour" {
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
      SubProgram "gles " { $PROGRAM(gles, NoiseScratches.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, NoiseScratches.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, NoiseScratches.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, NoiseScratches.gles3.glsl) }
    }
  }
}
Fallback Off
}
