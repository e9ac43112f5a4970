// Every pixel through a 3D colour table; pass 1 takes the frame from linear
// space to gamma space and back around the lookup.
Shader "Hidden/Game/ColorLookup" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: gamma
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, ColorLookup.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, ColorLookup.gles3.glsl) }
    }
  }
  // 1: linear
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, ColorLookup.gles3.glsl, LINEAR) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, ColorLookup.gles3.glsl, LINEAR) }
    }
  }
}
Fallback Off
}
