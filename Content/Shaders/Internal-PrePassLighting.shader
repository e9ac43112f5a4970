// Legacy deferred lighting: each light drawn over the normals buffer
// into the light buffer, light only (the objects' final pass brings their
// albedo). Pass 0 for LDR cameras multiplies 2^-light in; pass 1 for HDR
// cameras adds the light up.
Shader "Hidden/Internal-PrePassLighting" {
Properties {
  _LightTexture0 ("", any) = "" {}
  _ShadowMapTexture ("", any) = "" {}
}
SubShader {
  Pass {
    ZWrite Off
    Blend DstColor Zero
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_SCREEN) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_CUBE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_SCREEN) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, SHADOWS_CUBE) }
    }
  }
  Pass {
    ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_SCREEN) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_CUBE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_SCREEN) }
      SubProgram "gles " { $PROGRAM(gles, PrePassLight.gles.glsl, NUVRA_HDR_ON SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_CUBE) }
    }
  }
}
Fallback Off
}
