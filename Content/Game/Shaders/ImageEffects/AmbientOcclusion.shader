// Screen-space occlusion from the depth-and-normals texture: samples in the
// hemisphere above each pixel's normal, rotated by the random texture, that
// lie in front of the depth there occlude it. Three sample counts, the blur
// and the composite: exactly five passes.
Shader "Hidden/Game/AmbientOcclusion" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _RandomTex ("RandomTex", 2D) = "white" {}
  _OcclusionTex ("OcclusionTex", 2D) = "white" {}
}
SubShader {
  // 0: occlusion, 4 samples
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, SAMPLES_4) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, SAMPLES_4) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, SAMPLES_4) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, SAMPLES_4) }
    }
  }
  // 1: occlusion, 8 samples
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, SAMPLES_8) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, SAMPLES_8) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, SAMPLES_8) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, SAMPLES_8) }
    }
  }
  // 2: occlusion, 12 samples
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, SAMPLES_12) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, SAMPLES_12) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, SAMPLES_12) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, SAMPLES_12) }
    }
  }
  // 3: blur of the term along _BlurOffsets
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, BLUR) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, BLUR) }
    }
  }
  // 4: composite over the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, COMPOSITE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientOcclusion.gles.glsl, COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientOcclusion.gles3.glsl, COMPOSITE) }
    }
  }
}
Fallback Off
}
