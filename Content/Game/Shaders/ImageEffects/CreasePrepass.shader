// The crease shading's pre-pass: the scene's eye depth as a grey level.
Shader "Hidden/Game/CreasePrepass" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: depth copy
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Crease.gles.glsl, PREPASS) }
      SubProgram "gles3 " { $PROGRAM(gles3, Crease.gles3.glsl, PREPASS) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Crease.gles.glsl, PREPASS) }
      SubProgram "gles3 " { $PROGRAM(gles3, Crease.gles3.glsl, PREPASS) }
    }
  }
}
Fallback Off
}
