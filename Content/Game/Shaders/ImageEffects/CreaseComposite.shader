// The crease shading's composite: the frame darkened where the sharp depth
// lies behind the blurred one.
Shader "Hidden/Game/CreaseComposite" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _DepthFull ("DepthFull", 2D) = "white" {}
  _DepthBlurred ("DepthBlurred", 2D) = "white" {}
}
SubShader {
  // 0: composite
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Crease.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Crease.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Crease.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Crease.gles3.glsl) }
    }
  }
}
Fallback Off
}
