// Distance and height fog from the depth texture. The quad's z names the
// row of its frustum corner; the interpolated corner ray times the linear
// depth gives the pixel's offset from the camera.
Shader "Hidden/Game/GlobalFog" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: distance and height fog
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, GlobalFog.gles.glsl, DISTANCE_FOG HEIGHT_FOG) }
      SubProgram "gles3 " { $PROGRAM(gles3, GlobalFog.gles3.glsl, DISTANCE_FOG HEIGHT_FOG) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, GlobalFog.gles.glsl, DISTANCE_FOG HEIGHT_FOG) }
      SubProgram "gles3 " { $PROGRAM(gles3, GlobalFog.gles3.glsl, DISTANCE_FOG HEIGHT_FOG) }
    }
  }
  // 1: distance fog only
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, GlobalFog.gles.glsl, DISTANCE_FOG) }
      SubProgram "gles3 " { $PROGRAM(gles3, GlobalFog.gles3.glsl, DISTANCE_FOG) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, GlobalFog.gles.glsl, DISTANCE_FOG) }
      SubProgram "gles3 " { $PROGRAM(gles3, GlobalFog.gles3.glsl, DISTANCE_FOG) }
    }
  }
  // 2: height fog only
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, GlobalFog.gles.glsl, HEIGHT_FOG) }
      SubProgram "gles3 " { $PROGRAM(gles3, GlobalFog.gles3.glsl, HEIGHT_FOG) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, GlobalFog.gles.glsl, HEIGHT_FOG) }
      SubProgram "gles3 " { $PROGRAM(gles3, GlobalFog.gles3.glsl, HEIGHT_FOG) }
    }
  }
}
Fallback Off
}
