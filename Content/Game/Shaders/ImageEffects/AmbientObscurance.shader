// Screen-space obscurance from the depth texture: view-space positions come
// back from the projection, neighbours within the radius that stand in front
// of a pixel darken it; the term is blurred along an axis and multiplied into
// the frame.
Shader "Hidden/Game/AmbientObscurance" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _RandomTex ("RandomTex", 2D) = "white" {}
  _OcclusionTex ("OcclusionTex", 2D) = "white" {}
}
SubShader {
  // 0: the obscurance term
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl, OBSCURE) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl, OBSCURE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl, OBSCURE) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl, OBSCURE) }
    }
  }
  // 1: blur along _BlurAxis
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl, BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl, BLUR) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl, BLUR) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl, BLUR) }
    }
  }
  // 2: composite over the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl, COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl, COMPOSITE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl, COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl, COMPOSITE) }
    }
  }
  // 3: copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl) }
    }
  }
  // 4: upsample
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, AmbientObscurance.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, AmbientObscurance.gles3.glsl) }
    }
  }
}
Fallback Off
}
