// Lens blur that keeps a zone sharp: a band (even passes) or a disc (odd passes)
// at three qualities, and the composite of a half-size blur.
Shader "Hidden/Game/TiltShift" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
  _Blurred ("Blurred", 2D) = "white" {}
}
SubShader {
  // 0: band, low
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, LOW) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, LOW) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, LOW) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, LOW) }
    }
  }
  // 1: disc, low
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, LOW IRIS) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, LOW IRIS) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, LOW IRIS) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, LOW IRIS) }
    }
  }
  // 2: band, medium
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, MEDIUM) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, MEDIUM) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, MEDIUM) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, MEDIUM) }
    }
  }
  // 3: disc, medium
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, MEDIUM IRIS) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, MEDIUM IRIS) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, MEDIUM IRIS) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, MEDIUM IRIS) }
    }
  }
  // 4: band, high
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, HIGH) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, HIGH) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, HIGH) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, HIGH) }
    }
  }
  // 5: disc, high
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, HIGH IRIS) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, HIGH IRIS) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, HIGH IRIS) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, HIGH IRIS) }
    }
  }
  // 6: composite the smaller blur
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, COMPOSITE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, TiltShift.gles.glsl, COMPOSITE) }
      SubProgram "gles3 " { $PROGRAM(gles3, TiltShift.gles3.glsl, COMPOSITE) }
    }
  }
}
Fallback Off
}
