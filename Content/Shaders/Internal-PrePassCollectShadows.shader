// The screen-space shadow of a directional light: each pixel's surface,
// rebuilt from the camera's depth texture and the far-plane ray of its
// corner, looked up in the light's cascades; white where lit, the shadow's
// strength term where not. The second sub-shader filters soft shadows over
// 5 x 5 map texels.
Shader "Hidden/Internal-PrePassCollectShadows" {
Properties {
  _ShadowMapTexture ("", any) = "" {}
}
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
    }
  }
}
SubShader {
  Tags { "ShadowmapFilter"="PCF_5x5" }
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWMAP_PCF_5X5) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWMAP_PCF_5X5) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES SHADOWMAP_PCF_5X5) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWMAP_PCF_5X5) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES SHADOWMAP_PCF_5X5) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWMAP_PCF_5X5) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWMAP_PCF_5X5) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES SHADOWMAP_PCF_5X5) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWMAP_PCF_5X5) }
      SubProgram "gles " { $PROGRAM(gles, CollectShadows.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWMAP_PCF_5X5) }
      SubProgram "gles3 " { $PROGRAM(gles3, CollectShadows.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES SHADOWMAP_PCF_5X5) }
    }
  }
}
Fallback Off
}
