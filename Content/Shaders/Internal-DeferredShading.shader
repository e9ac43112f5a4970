// Deferred shading: pass 0 draws one light over the G-buffer (its volume
// or a screen quad), blended into the lighting target as the loop says;
// pass 1 brings the LDR lighting target into the camera target.
Shader "Hidden/Internal-DeferredShading" {
Properties {
  _LightTexture0 ("", any) = "" {}
  _ShadowMapTexture ("", any) = "" {}
  _SrcBlend ("", Float) = 1
  _DstBlend ("", Float) = 1
}
SubShader {
  Pass {
    ZWrite Off
    Blend [_SrcBlend] [_DstBlend]
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_CUBE) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredLight.gles3.glsl, NUVRA_HDR_ON SHADOWS_CUBE) }
    }
  }
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredFinal.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredFinal.gles3.glsl) }
    }
  }
}
Fallback Off
}
