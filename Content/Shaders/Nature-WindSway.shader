// A flat colour swayed by the vegetation wind: each vertex moves along the
// wind's direction by its strength, scaled by its height above y = -0.6 and
// by the sine of the wind's first oscillator phase. Only the phase is used,
// so batched (world-space) and unbatched vertices sway alike.
Shader "Nature/WindSway" {
Properties {
  _Color ("Colour", Color) = (1, 1, 1, 1)
}
SubShader {
  Tags { "Queue"="Geometry" "RenderType"="Opaque" }
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, WindSway.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, WindSway.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, WindSway.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, WindSway.gles3.glsl) }
    }
  }
}
Fallback Off
}
