// A texture tinted by a colour and lit: the base pass adds the ambient
// (spherical harmonics), the main directional light and up to four vertex
// lights; the additive pass adds one per-pixel light per draw. Linear fog
// fades both; the main light's shadow darkens the base pass, read from
// its shadow map (or its screen-space mask) in the variants of the shadow
// keywords, and so does a
// shadowed per-pixel light's in the additive pass (a point light's from
// its cube of distances). The deferred pass writes the G-buffer: albedo,
// no specular, the normal and the ambient term; the legacy pair writes the
// normal, then draws albedo times the buffered light plus ambient. One
// program per
// pass serves every light type: the light's
// position w (0 directional) and its light matrix (a spot's has a
// projective row) tell them apart.
Shader "Lit/Texture" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
  Tags { "Queue"="Geometry" "RenderType"="Opaque" }
  Pass {
    Name "FORWARD"
    Tags { "LightMode"="ForwardBase" }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_SCREEN) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles " { $PROGRAM(gles, LitBase.gles.glsl, SHADOWS_SCREEN) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SPLIT_SPHERES) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitBase.gles3.glsl, SHADOWS_SCREEN) }
    }
  }
  Pass {
    Name "FORWARD_ADD"
    Tags { "LightMode"="ForwardAdd" }
    ZWrite Off
    Blend One One
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl, SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl, SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl, SHADOWS_CUBE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl, SHADOWS_DEPTH) }
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles " { $PROGRAM(gles, LitAdd.gles.glsl, SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl, SHADOWS_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl, SHADOWS_DEPTH SHADOWS_NATIVE) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitAdd.gles3.glsl, SHADOWS_CUBE) }
    }
  }
  Pass {
    Name "DEFERRED"
    Tags { "LightMode"="Deferred" }
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LitDeferred.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitDeferred.gles3.glsl, NUVRA_HDR_ON) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, LitDeferred.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, LitDeferred.gles3.glsl, NUVRA_HDR_ON) }
    }
  }
  Pass {
    Name "PREPASS"
    Tags { "LightMode"="PrePassBase" }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, PrePassBase.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassBase.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, PrePassBase.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassBase.gles3.glsl) }
    }
  }
  Pass {
    Name "PREPASS"
    Tags { "LightMode"="PrePassFinal" }
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, PrePassFinal.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, PrePassFinal.gles.glsl, NUVRA_HDR_ON) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassFinal.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassFinal.gles3.glsl, NUVRA_HDR_ON) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, PrePassFinal.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, PrePassFinal.gles.glsl, NUVRA_HDR_ON) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassFinal.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, PrePassFinal.gles3.glsl, NUVRA_HDR_ON) }
    }
  }
  Pass {
    Name "SHADOWCASTER"
    Tags { "LightMode"="ShadowCaster" }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ShadowCaster.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, ShadowCaster.gles.glsl, SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, ShadowCaster.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ShadowCaster.gles3.glsl, SHADOWS_CUBE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ShadowCaster.gles.glsl) }
      SubProgram "gles " { $PROGRAM(gles, ShadowCaster.gles.glsl, SHADOWS_CUBE) }
      SubProgram "gles3 " { $PROGRAM(gles3, ShadowCaster.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ShadowCaster.gles3.glsl, SHADOWS_CUBE) }
    }
  }
}
Fallback Off
}
